/*
 * Collects sprites in memory, then lays them out, paints them into one picture and lists their
 * places as JSON. Add checks nothing; Write tests names and sizes before it sends anything to the
 * writer. The entries, the picture pointers and the placements share one index, the order of Add,
 * and sorting rearranges a separate list of indices. The picture goes out first, so if it fails
 * the sprite list is not written.
 */
#include "tools/artmaker/AtlasBuilder.h"

#include "platform/services/Json.h"
#include "tools/artmaker/ArtWriter.h"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

constexpr int kGutter = 2;     // clear pixels around each sprite
constexpr int kMinWidth = 256; // the atlas grows in powers of two from here
constexpr int kMaxWidth = 4096;

struct Placement {
    int x = 0, y = 0;
};

// Shelf packing into `width`; returns the height used.
int Pack(const std::vector<const Image *> &pictures, const std::vector<size_t> &order, int width,
         std::vector<Placement> &out) {
    // x and y are the corner of the next cell, shelf the height of the tallest cell in the current
    // row. A picture too wide for the atlas would start a fresh row and still stick out, so Write
    // tests the widths before calling.
    int x = 0, y = 0, shelf = 0;
    out.assign(pictures.size(), Placement{});
    for (size_t i : order) {
        const int w = pictures[i]->Width() + 2 * kGutter, h = pictures[i]->Height() + 2 * kGutter;
        // At width 256, two sprites of 160 by 160 need cells of 164. The second would end at 328,
        // so it opens a row at y 164 and its picture lands at (2, 166).
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        out[i] = Placement{x + kGutter, y + kGutter};
        x += w;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

} // namespace

void AtlasBuilder::Add(std::string name, Image picture, glm::vec4 border) {
    entries_.push_back(Entry{std::move(name), std::move(picture), border});
}

hr::Status AtlasBuilder::Write(ArtWriter &writer, std::string_view resourcePath) const {
    std::set<std::string_view> names;
    for (const Entry &e : entries_)
        if (!names.insert(e.name).second)
            return hr::MakeError("AtlasBuilder::Write: '{}': sprite '{}' was added twice", resourcePath, e.name);

    std::vector<const Image *> pictures;
    for (const Entry &e : entries_)
        pictures.push_back(&e.picture);
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // With falling heights the first sprite of a row sets the row's height. The stable sort keeps
    // equal heights in the order of Add, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pictures[a]->Height() > pictures[b]->Height(); });

    // The narrowest power-of-two width whose packing is not taller than it is wide.
    std::vector<Placement> places;
    int width = kMinWidth, height = 0;
    for (; width <= kMaxWidth; width *= 2) {
        bool fits = true;
        for (const Image *p : pictures)
            fits = fits && p->Width() + 2 * kGutter <= width;
        if (!fits)
            continue;
        height = Pack(pictures, order, width, places);
        if (height <= width)
            break;
    }
    // The loop runs out, leaving width at 8192, either when a sprite is wider than 4092 pixels or
    // when the rows are still too tall at 4096.
    if (width > kMaxWidth)
        return hr::MakeError("AtlasBuilder::Write: '{}': {} sprites do not fit a {} pixel atlas", resourcePath,
                             entries_.size(), kMaxWidth);

    // The height is what the rows used, not a power of two. With no sprites it is 0, and the
    // picture becomes 256 by 1.
    Image atlas(width, std::max(1, height));
    hr::OrderedJson sprites = hr::OrderedJson::array();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        atlas.Draw(e.picture, places[i].x, places[i].y);
        hr::OrderedJson sprite;
        sprite["name"] = e.name;
        sprite["rect"] = {places[i].x, places[i].y, e.picture.Width(), e.picture.Height()};
        if (e.border != glm::vec4(0.0f))
            sprite["border"] = {e.border.x, e.border.y, e.border.z, e.border.w};
        sprites.push_back(std::move(sprite));
    }
    if (hr::Status s = writer.WriteImage(resourcePath, atlas); !s)
        return s;
    hr::OrderedJson doc;
    doc["sprites"] = std::move(sprites);
    return writer.WriteJson(resourcePath, doc);
}
