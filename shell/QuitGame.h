#pragma once
// The quit popup. Its initialiser only records the instance; nothing opens it.

#include "shell/PopupUI.h"

class QuitGame : public PopupUI {
public:
    static QuitGame *instance;

    ~QuitGame() override;

    void Init();
};
