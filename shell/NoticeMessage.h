#pragma once
// The notice popup: one message and a close button. Closing it takes a follow-up step that
// depends on the message (NoticeMessage.cpp): an error notice raised on the way into a run
// returns the player home.

#include "core/EnumNames.h"
#include "shell/PopupUI.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hr {
class Text;
}

// A member's name is its message's localization key; NONE shows a given text.
enum class NoticeMessageId : int32_t {
    NONE = 0,
    NOT_ENOUGH_GOLD = 1,
    NOT_ENOUGH_DIAMON = 2,
    NOT_ENOUGH_LIVE = 3,
    UNLOCK_SONG = 4,
    NOT_AVAIABLE = 5,
    REWARD_VIDEO_UNAVAILABLE = 6,
    FAILED_LOAD_FOLDER = 7,
    FAILED_LOAD_FILE = 8,
};
static_assert(static_cast<int>(NoticeMessageId::FAILED_LOAD_FILE) == 8, "stored value changed");

inline constexpr std::array<std::string_view, 9> kNoticeMessageIdNames = {
    "NONE",         "NOT_ENOUGH_GOLD",          "NOT_ENOUGH_DIAMON",  "NOT_ENOUGH_LIVE", "UNLOCK_SONG",
    "NOT_AVAIABLE", "REWARD_VIDEO_UNAVAILABLE", "FAILED_LOAD_FOLDER", "FAILED_LOAD_FILE"};

class NoticeMessage : public PopupUI {
public:
    static NoticeMessage *instance;
    // The text whose notice closes the file browser and returns to the home panel.
    static constexpr std::string_view kImportDone = "IMPORT FILE DONE!";

    hr::Text *lbMessage = nullptr;     // the window's "2.Message"
    hr::Button *btnCloseSub = nullptr; // the window's "0.BtnClose"
    NoticeMessageId messageId = NoticeMessageId::NONE;

    ~NoticeMessage() override;

    void Init();
    // The localized text of the id's name.
    void ShowMessage(NoticeMessageId id);
    // The text as it stands (NONE).
    void ShowMessage(std::string_view mess);
    void BtnCloseSub_Click();

    // The text shown now.
    [[nodiscard]] std::string Message() const;
};
