/*
 * Paints icons by laying filled shapes one over another on the caller's Image, so the order of the
 * calls is the order of the layers. Coordinates are fractions of the size measured from the
 * centre, with y growing downwards, which lets one recipe serve many sizes. Most of the recipes
 * build a distance function and hand it to Body together with the rows it spans, then add flat
 * details on top. Panel, Frame and Tag make and return an image of their own instead. No state is
 * kept between calls.
 */
#include "tools/artmaker/IconArt.h"

#include "tools/artmaker/Lettering.h"
#include "tools/artmaker/Palette.h"
#include "tools/artmaker/Shape.h"

#include <cmath>
#include <numbers>

using namespace Shape;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The paint captures its values by copy, since it is called after this function has returned. Rows
// above y0 keep the top colour and rows below y1 the bottom one; with y0 = 10 and y1 = 30, row 20
// gets an even mix. Treating the span as at least one pixel avoids a division by zero when the
// rows coincide.
Image::Paint Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](glm::vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f)); };
}

} // namespace

// The rows top and bottom steer just the gradient and the gloss; they neither move nor clip the
// shape. Callers work them out by hand from the shape's own numbers, so a change to a shape's
// height needs the same change there.
void IconArt::Body(Image &image, const Image::Sdf &shape, Color base, float top, float bottom, float depth) {
    // The copy goes down first, so the body hides it except for a lip of `depth` pixels along the
    // lower edges. A depth of 0 leaves the lip out, as Person does.
    if (depth > 0)
        image.Fill(Moved(shape, {0, depth}), base.Shade(-0.42f));
    image.Fill(shape, Vertical(base.Shade(0.22f), base.Shade(-0.06f), top, bottom));
    // Gloss: the shape's upper part, inset, faintly lighter.
    const float mid = top + (bottom - top) * 0.45f;
    // For a shape 100 pixels tall the gloss stops 45 rows down and keeps 6 pixels from the edge.
    // At 20 pixels tall the 6% would be 1.2, so the minimum of 1.5 takes over and a rim stays
    // visible.
    const float inset = std::max(1.5f, (bottom - top) * 0.06f);
    // p.y - mid is negative above the line, and negative means inside, so the intersection keeps
    // the upper part. Body is the last to paint here, so details an icon adds afterwards lie over
    // the gloss.
    image.Fill(Intersect(Offset(shape, -inset), [mid](glm::vec2 p) { return p.y - mid; }),
               Palette::kWhite.WithAlpha(0.16f));
}

// At size 100 the face reaches 45 pixels above the centre and 45 below, and the 5 pixel lip brings
// the bottom to 50, half the nominal size.
void IconArt::Coin(Image &image, glm::vec2 c, float size) {
    const float r = size * 0.45f;
    Body(image, Circle(c, r), Palette::kGold, c.y - r, c.y + r, size * 0.05f);
    image.Fill(Ring(c, r * 0.76f, r * 0.08f), Palette::kGoldDeep.WithAlpha(0.55f));
    // The dark star sits slightly lower and is painted before the light one, leaving a thin shadow
    // under it. The Shape:: prefix is needed because a plain Star inside these methods would find
    // IconArt::Star.
    image.Fill(Moved(Shape::Star(c, r * 0.48f, r * 0.22f), {0, r * 0.05f}), Palette::kGoldDeep);
    image.Fill(Shape::Star(c, r * 0.48f, r * 0.22f), Palette::kGold.Shade(0.45f));
}

// Facet corners are multiples of the half width w. At size 100, w is 50: the crown runs from 31
// above the centre to 9 above it, and the point lies 42.5 below. These numbers have to agree with
// the outline from Shape::Gem, or the facets will stray from its edges.
void IconArt::Gem(Image &image, glm::vec2 c, float size, Color base) {
    const float w = size * 0.5f;
    Body(image, Shape::Gem(c, size), base, c.y - w * 0.62f, c.y + w * 0.85f, size * 0.04f);
    // Facets: the crown band lighter, the pavilion's left half lighter than its right.
    const Sdf crown = Polygon({c + glm::vec2(-w * 0.55f, -w * 0.62f), c + glm::vec2(w * 0.55f, -w * 0.62f),
                               c + glm::vec2(w, -w * 0.18f), c + glm::vec2(-w, -w * 0.18f)});
    image.Fill(crown, base.Shade(0.35f).WithAlpha(0.8f));
    image.Fill(Polygon({c + glm::vec2(-w, -w * 0.18f), c + glm::vec2(0, -w * 0.18f), c + glm::vec2(0, w * 0.85f)}),
               base.Shade(0.15f).WithAlpha(0.6f));
    // The bright middle facet lies on top of the crown band and uses the same two rows, so it must
    // follow it. The small four-pointed glint comes last and covers both.
    image.Fill(Polygon({c + glm::vec2(-w * 0.2f, -w * 0.62f), c + glm::vec2(w * 0.2f, -w * 0.62f),
                        c + glm::vec2(w * 0.3f, -w * 0.18f), c + glm::vec2(-w * 0.3f, -w * 0.18f)}),
               Palette::kWhite.WithAlpha(0.45f));
    image.Fill(Shape::Star(c + glm::vec2(w * 0.42f, -w * 0.48f), w * 0.22f, w * 0.06f, 4),
               Palette::kWhite.WithAlpha(0.9f));
}

// The gradient runs over 0.45 of the size either side of the centre, and the highlight is placed
// up and to the left, over the gloss.
void IconArt::Heart(Image &image, glm::vec2 c, float size, Color base) {
    const float h = size * 0.9f;
    Body(image, Shape::Heart(c, size * 0.92f), base, c.y - h * 0.45f, c.y + h * 0.45f, size * 0.045f);
    image.Fill(Ellipse(c + glm::vec2(-size * 0.2f, -size * 0.17f), {size * 0.09f, size * 0.06f}),
               Palette::kWhite.WithAlpha(0.55f));
}

void IconArt::Star(Image &image, glm::vec2 c, float size, Color base) {
    const float r = size * 0.5f;
    // The star is drawn a little small and then grown by 0.06r, which rounds its tips: at size 100
    // the outer radius is 46 and the growth adds 3, so it stays within the 50 of r.
    const Sdf star = Offset(Shape::Star(c + glm::vec2(0, r * 0.06f), r * 0.92f, r * 0.42f), r * 0.06f);
    Body(image, star, base, c.y - r, c.y + r, size * 0.045f);
}

// The right head, the right stem and the right end of the beam each sit 0.1 of the size higher
// than their left counterparts. Change that slant in all three places together, or the stems will
// no longer meet the heads and the beam.
void IconArt::Note(Image &image, glm::vec2 c, float size, Color base) {
    const float s = size;
    const Sdf head1 = Ellipse(c + glm::vec2(-s * 0.2f, s * 0.26f), {s * 0.17f, s * 0.13f});
    const Sdf head2 = Ellipse(c + glm::vec2(s * 0.22f, s * 0.16f), {s * 0.17f, s * 0.13f});
    const Sdf stem1 = Segment(c + glm::vec2(-s * 0.06f, s * 0.24f), c + glm::vec2(-s * 0.06f, -s * 0.3f), s * 0.08f);
    const Sdf stem2 = Segment(c + glm::vec2(s * 0.36f, s * 0.14f), c + glm::vec2(s * 0.36f, -s * 0.4f), s * 0.08f);
    // Both stems end inside the beam: at the left stem it covers about -0.25 to -0.37 and the stem
    // stops at -0.3.
    const Sdf beam = Polygon({c + glm::vec2(-s * 0.1f, -s * 0.24f), c + glm::vec2(s * 0.4f, -s * 0.34f),
                              c + glm::vec2(s * 0.4f, -s * 0.46f), c + glm::vec2(-s * 0.1f, -s * 0.36f)});
    // Joining the pieces before Body gives them one gradient and one lip. Separate Body calls
    // would draw a lip across the neighbouring piece at each joint.
    Body(image, Union(Union(Union(head1, head2), Union(stem1, stem2)), beam), base, c.y - s * 0.46f, c.y + s * 0.4f,
         s * 0.04f);
}

void IconArt::Padlock(Image &image, glm::vec2 c, float size, bool open, Color base) {
    const float s = size;
    // Opening the lock lifts the shackle by 0.08 of the size and shifts it right by 0.18. The arc
    // and both legs are placed from this point, so they move together.
    const glm::vec2 shackle = c + glm::vec2(open ? s * 0.18f : 0, -s * (open ? 0.2f : 0.12f));
    image.Fill(Arc(shackle, s * 0.2f, s * 0.1f, 180, 360), Palette::kMist.Shade(-0.25f));
    // When closed, the leg ends 0.02 below the centre while the lock's body starts 0.11 above it,
    // so the body painted later hides the end. When open, this leg is cut shorter and its centre
    // line stops at -0.15, above the body.
    image.Fill(Segment(shackle + glm::vec2(-s * 0.2f, 0), shackle + glm::vec2(-s * 0.2f, s * (open ? 0.05f : 0.14f)),
                       s * 0.1f),
               Palette::kMist.Shade(-0.25f));
    image.Fill(Segment(shackle + glm::vec2(s * 0.2f, 0), shackle + glm::vec2(s * 0.2f, s * 0.14f), s * 0.1f),
               Palette::kMist.Shade(-0.25f));
    const Sdf body = RoundRect(c + glm::vec2(0, s * 0.14f), {s * 0.32f, s * 0.25f}, s * 0.08f);
    Body(image, body, base, c.y - s * 0.11f, c.y + s * 0.39f, s * 0.04f);
    image.Fill(Union(Circle(c + glm::vec2(0, s * 0.1f), s * 0.06f),
                     Segment(c + glm::vec2(0, s * 0.1f), c + glm::vec2(0, s * 0.24f), s * 0.05f)),
               base.Shade(-0.5f));
}

void IconArt::Gear(Image &image, glm::vec2 c, float size, Color base) {
    const float r = size * 0.42f;
    std::vector<glm::vec2> outline;
    constexpr int kTeeth = 8;
    // Four points make one tooth: steps 1 and 2 lie on the outer radius, steps 0 and 3 on the
    // inner one. With 32 points a step is 11.25 degrees, so the first tooth's top runs from 11.25
    // to 22.5 degrees and the next valley from 33.75 to 45.
    for (int i = 0; i < kTeeth * 4; ++i) {
        const float a = 2 * kPi * float(i) / float(kTeeth * 4);
        const bool out = (i % 4) == 1 || (i % 4) == 2;
        outline.push_back(c + (out ? r : r * 0.78f) * glm::vec2(std::cos(a), std::sin(a)));
    }
    // The teeth are grown and rounded before the hole is cut. Growing afterwards would shrink the
    // hole as well.
    const Sdf gear = Subtract(Offset(Polygon(outline), size * 0.02f), Circle(c, r * 0.34f));
    Body(image, gear, base, c.y - r, c.y + r, size * 0.04f);
}

void IconArt::Bag(Image &image, glm::vec2 c, float size, Color base) {
    const float s = size;
    // The handle goes down before the bag, whose top edge then covers the ends. The two dark dots
    // share the handle's 0.16 offset from the centre, so they sit under those ends.
    image.Fill(Arc(c + glm::vec2(0, -s * 0.14f), s * 0.16f, s * 0.07f, 180, 360), base.Shade(-0.3f));
    const Sdf bag = Polygon({c + glm::vec2(-s * 0.34f, -s * 0.14f), c + glm::vec2(s * 0.34f, -s * 0.14f),
                             c + glm::vec2(s * 0.4f, s * 0.4f), c + glm::vec2(-s * 0.4f, s * 0.4f)});
    // The rows include the growth of 0.03: the polygon's -0.14 and 0.4 become -0.17 and 0.43.
    Body(image, Offset(bag, s * 0.03f), base, c.y - s * 0.17f, c.y + s * 0.43f, s * 0.04f);
    image.Fill(Circle(c + glm::vec2(-s * 0.16f, -s * 0.02f), s * 0.04f), base.Shade(-0.45f));
    image.Fill(Circle(c + glm::vec2(s * 0.16f, -s * 0.02f), s * 0.04f), base.Shade(-0.45f));
}

void IconArt::Speaker(Image &image, glm::vec2 c, float size, Color base, bool off) {
    const float s = size;
    const Sdf cone = Polygon({c + glm::vec2(-s * 0.38f, -s * 0.12f), c + glm::vec2(-s * 0.2f, -s * 0.12f),
                              c + glm::vec2(s * 0.02f, -s * 0.32f), c + glm::vec2(s * 0.02f, s * 0.32f),
                              c + glm::vec2(-s * 0.2f, s * 0.12f), c + glm::vec2(-s * 0.38f, s * 0.12f)});
    Body(image, Offset(cone, s * 0.025f), base, c.y - s * 0.34f, c.y + s * 0.34f, s * 0.035f);
    // The cross takes the space where the sound waves would be, so the method returns before
    // drawing them.
    if (off) {
        image.Fill(Segment(c + glm::vec2(s * 0.14f, -s * 0.13f), c + glm::vec2(s * 0.4f, s * 0.13f), s * 0.08f), base);
        image.Fill(Segment(c + glm::vec2(s * 0.14f, s * 0.13f), c + glm::vec2(s * 0.4f, -s * 0.13f), s * 0.08f), base);
        return;
    }
    // Both waves are centred on the cone's mouth at x = 0.02, not on the icon, and open to the
    // right, 50 degrees either way.
    image.Fill(Arc(c + glm::vec2(s * 0.02f, 0), s * 0.18f, s * 0.07f, -50, 50), base);
    image.Fill(Arc(c + glm::vec2(s * 0.02f, 0), s * 0.34f, s * 0.07f, -50, 50), base);
}

void IconArt::Phone(Image &image, glm::vec2 c, float size, Color base, bool off) {
    const float s = size;
    Body(image, RoundRect(c, {s * 0.17f, s * 0.3f}, s * 0.07f), base, c.y - s * 0.3f, c.y + s * 0.3f, s * 0.035f);
    image.Fill(RoundRect(c + glm::vec2(0, -s * 0.02f), {s * 0.11f, s * 0.2f}, s * 0.03f), base.Shade(-0.55f));
    if (!off) {
        // Angle 0 points right and 180 left, so the left waves are centred on 180 (150 to 210) and
        // the right ones on 0 (-30 to 30). The outer pair is shorter by 5 degrees at each end and
        // fainter.
        for (float side : {-1.0f, 1.0f}) {
            image.Fill(Arc(c, s * 0.28f, s * 0.05f, side < 0 ? 150 : -30, side < 0 ? 210 : 30), base);
            image.Fill(Arc(c, s * 0.4f, s * 0.05f, side < 0 ? 155 : -25, side < 0 ? 205 : 25), base.WithAlpha(0.7f));
        }
    } else {
        // The strike has to follow the phone and its screen, since it must cross over them.
        Strike(image, c, s);
    }
}

void IconArt::Gift(Image &image, glm::vec2 c, float size, Color box, Color ribbon) {
    const float s = size;
    const Sdf lower = RoundRect(c + glm::vec2(0, s * 0.14f), {s * 0.34f, s * 0.24f}, s * 0.05f);
    const Sdf lid = RoundRect(c + glm::vec2(0, -s * 0.14f), {s * 0.4f, s * 0.09f}, s * 0.05f);
    Body(image, lower, box, c.y - s * 0.1f, c.y + s * 0.38f, s * 0.04f);
    // The lid overlaps the box by 0.05 of the size (box top at -0.1, lid bottom at -0.05), so no
    // gap opens between them, and its lip falls on the box as a shadow.
    Body(image, lid, box.Shade(0.1f), c.y - s * 0.23f, c.y - s * 0.05f, s * 0.03f);
    // The ribbon spans -0.23 to 0.39, from the top of the lid to just past the bottom of the box,
    // so it needs both painted beneath it.
    image.Fill(RoundRect(c + glm::vec2(0, s * 0.08f), {s * 0.07f, s * 0.31f}, s * 0.02f), ribbon);
    image.Fill(Ellipse(c + glm::vec2(-s * 0.13f, -s * 0.3f), {s * 0.13f, s * 0.08f}), ribbon);
    image.Fill(Ellipse(c + glm::vec2(s * 0.13f, -s * 0.3f), {s * 0.13f, s * 0.08f}), ribbon);
    // The two loops touch at the middle line, and the knot painted last covers that point.
    image.Fill(Circle(c + glm::vec2(0, -s * 0.27f), s * 0.07f), ribbon.Shade(-0.2f));
}

void IconArt::Chest(Image &image, glm::vec2 c, float size, Color lid, Color treasure) {
    const float s = size;
    const Sdf body = RoundRect(c + glm::vec2(0, s * 0.16f), {s * 0.42f, s * 0.22f}, s * 0.05f);
    // The rectangle's large corner radius gives a domed top, and cutting it at the centre row
    // leaves a flat lower edge. The cut captures locals by reference, which holds because the
    // shape is used up before this method returns.
    const Sdf top = Intersect(RoundRect(c + glm::vec2(0, -s * 0.08f), {s * 0.42f, s * 0.2f}, s * 0.2f),
                              [&](glm::vec2 p) { return p.y - (c.y - s * 0.0f); });
    image.Fill(Ellipse(c + glm::vec2(0, -s * 0.04f), {s * 0.36f, s * 0.14f}), treasure);
    Body(image, body, lid, c.y - s * 0.06f, c.y + s * 0.38f, s * 0.04f);
    Body(image, top, lid.Shade(0.1f), c.y - s * 0.28f, c.y, s * 0.02f);
    image.Fill(RoundRect(c + glm::vec2(0, s * 0.14f), {s * 0.44f, s * 0.035f}, s * 0.02f), Palette::kGold);
    image.Fill(RoundRect(c + glm::vec2(0, s * 0.14f), {s * 0.07f, s * 0.09f}, s * 0.03f), Palette::kGold.Shade(0.2f));
    image.Fill(Circle(c + glm::vec2(0, s * 0.14f), s * 0.025f), Palette::kGoldDeep.Shade(-0.4f));
}

void IconArt::Crown(Image &image, glm::vec2 c, float size) {
    const float s = size;
    const Sdf crown =
        Polygon({c + glm::vec2(-s * 0.42f, -s * 0.2f), c + glm::vec2(-s * 0.2f, s * 0.0f), c + glm::vec2(0, -s * 0.3f),
                 c + glm::vec2(s * 0.2f, s * 0.0f), c + glm::vec2(s * 0.42f, -s * 0.2f),
                 c + glm::vec2(s * 0.34f, s * 0.26f), c + glm::vec2(-s * 0.34f, s * 0.26f)});
    Body(image, Offset(crown, s * 0.025f), Palette::kGold, c.y - s * 0.32f, c.y + s * 0.28f, s * 0.04f);
    // The balls sit 0.02 above the crown's three points, which are at -0.3 in the middle and -0.2
    // at the sides. Comparing x with 0 is exact here because the values come straight from the
    // list.
    for (float x : {-0.42f, 0.0f, 0.42f})
        image.Fill(Circle(c + glm::vec2(s * x, -s * (x == 0 ? 0.32f : 0.22f)), s * 0.055f), Palette::kGold.Shade(0.4f));
    image.Fill(Circle(c + glm::vec2(0, s * 0.12f), s * 0.06f), Palette::kPink);
}

void IconArt::Trophy(Image &image, glm::vec2 c, float size) {
    const float s = size;
    // The handles are full rings painted first; the cup then hides their inner parts.
    image.Fill(Ring(c + glm::vec2(-s * 0.28f, -s * 0.12f), s * 0.12f, s * 0.06f), Palette::kGoldDeep);
    image.Fill(Ring(c + glm::vec2(s * 0.28f, -s * 0.12f), s * 0.12f, s * 0.06f), Palette::kGoldDeep);
    // This half-plane has the opposite sign to the chest lid's: it is negative below the line, so
    // the circle loses its top and becomes a bowl from -0.3 to 0.1. The stem starts at 0.08 and
    // the base at 0.26, so the joined pieces overlap.
    const Sdf cup =
        Intersect(Circle(c + glm::vec2(0, -s * 0.2f), s * 0.3f), [&](glm::vec2 p) { return (c.y - s * 0.3f) - p.y; });
    const Sdf stem = RoundRect(c + glm::vec2(0, s * 0.18f), {s * 0.06f, s * 0.1f}, s * 0.02f);
    const Sdf base = RoundRect(c + glm::vec2(0, s * 0.33f), {s * 0.22f, s * 0.07f}, s * 0.03f);
    Body(image, Union(Union(cup, stem), base), Palette::kGold, c.y - s * 0.3f, c.y + s * 0.4f, s * 0.04f);
    image.Fill(Shape::Star(c + glm::vec2(0, -s * 0.08f), s * 0.1f, s * 0.045f), Palette::kGold.Shade(0.5f));
}

void IconArt::Check(Image &image, glm::vec2 c, float size) {
    const float s = size;
    Body(image, Circle(c, s * 0.42f), Palette::kGreen, c.y - s * 0.42f, c.y + s * 0.42f, s * 0.04f);
    image.Fill(Polyline({c + glm::vec2(-s * 0.2f, 0), c + glm::vec2(-s * 0.05f, s * 0.15f),
                         c + glm::vec2(s * 0.22f, -s * 0.14f)},
                        s * 0.1f),
               Palette::kWhite);
}

void IconArt::Disc(Image &image, glm::vec2 c, float size) {
    const float r = size * 0.44f;
    image.Fill(Circle(c + glm::vec2(0, size * 0.04f), r), Palette::kInk.Shade(-0.2f));
    // The colour depends on the angle alone. Doubling it repeats the sheen twice per turn, so
    // opposite sides match: 45 and 225 degrees are lightest, 135 and 315 pure lavender. It also
    // meets without a seam where atan2 jumps from pi to -pi.
    image.Fill(Circle(c, r), [&](glm::vec2 p) {
        const float a = std::atan2(p.y - c.y, p.x - c.x);
        return Mix(Palette::kLavender, Palette::kDiamond.Shade(0.4f), 0.5f + 0.5f * std::sin(a * 2.0f));
    });
    image.Fill(Ring(c, r * 0.7f, r * 0.04f), Palette::kWhite.WithAlpha(0.35f));
    image.Fill(Circle(c, r * 0.3f), Palette::kPink);
    image.Fill(Circle(c, r * 0.1f), Palette::kInk);
}

void IconArt::Folder(Image &image, glm::vec2 c, float size, bool back) {
    const float s = size;
    // The tab reaches down to -0.16 and the folder starts at -0.24, so painting the folder second
    // hides the tab's lower half.
    image.Fill(RoundRect(c + glm::vec2(-s * 0.2f, -s * 0.24f), {s * 0.18f, s * 0.08f}, s * 0.04f), Palette::kGoldDeep);
    Body(image, RoundRect(c + glm::vec2(0, s * 0.04f), {s * 0.4f, s * 0.28f}, s * 0.06f), Palette::kGold,
         c.y - s * 0.24f, c.y + s * 0.32f, s * 0.04f);
    if (back)
        image.Fill(Union(Polyline({c + glm::vec2(s * 0.02f, -s * 0.1f), c + glm::vec2(-s * 0.14f, s * 0.04f),
                                   c + glm::vec2(s * 0.02f, s * 0.18f)},
                                  s * 0.08f),
                         Segment(c + glm::vec2(-s * 0.12f, s * 0.04f), c + glm::vec2(s * 0.2f, s * 0.04f), s * 0.08f)),
                   Palette::kGoldDeep.Shade(-0.35f));
}

void IconArt::Play(Image &image, glm::vec2 c, float size, Color base) {
    const float s = size;
    // The growth of 0.04 rounds the corners and brings the height from 0.26 to the 0.3 given to
    // Body.
    const Sdf triangle = Offset(Polygon({c + glm::vec2(-s * 0.2f, -s * 0.26f), c + glm::vec2(s * 0.28f, 0),
                                         c + glm::vec2(-s * 0.2f, s * 0.26f)}),
                                s * 0.04f);
    Body(image, triangle, base, c.y - s * 0.3f, c.y + s * 0.3f, s * 0.035f);
}

void IconArt::Video(Image &image, glm::vec2 c, float size) {
    const float s = size;
    Body(image, RoundRect(c, {s * 0.42f, s * 0.3f}, s * 0.1f), Palette::kGreen, c.y - s * 0.3f, c.y + s * 0.3f,
         s * 0.04f);
    image.Fill(Offset(Polygon({c + glm::vec2(-s * 0.1f, -s * 0.15f), c + glm::vec2(s * 0.18f, 0),
                               c + glm::vec2(-s * 0.1f, s * 0.15f)}),
                      s * 0.025f),
               Palette::kWhite);
}

void IconArt::Flame(Image &image, glm::vec2 c, float size) {
    const float s = size;
    // The triangle's lower corners lie just inside the circle, about 0.257 from its centre against
    // a radius of 0.26, so the outline has no notch where they join. The inner flame keeps the
    // same relation, about 0.126 against 0.13.
    const Sdf outer = Union(Circle(c + glm::vec2(0, s * 0.12f), s * 0.26f),
                            Polygon({c + glm::vec2(-s * 0.25f, s * 0.06f), c + glm::vec2(-s * 0.02f, -s * 0.44f),
                                     c + glm::vec2(s * 0.25f, s * 0.06f)}));
    Body(image, outer, Palette::kOrange, c.y - s * 0.44f, c.y + s * 0.38f, s * 0.03f);
    image.Fill(Union(Circle(c + glm::vec2(0, s * 0.2f), s * 0.13f),
                     Polygon({c + glm::vec2(-s * 0.12f, s * 0.16f), c + glm::vec2(0, -s * 0.1f),
                              c + glm::vec2(s * 0.12f, s * 0.16f)})),
               Palette::kGold.Shade(0.3f));
}

void IconArt::Bell(Image &image, glm::vec2 c, float size, Color base) {
    const float s = size;
    const Sdf dome = Union(Intersect(Circle(c + glm::vec2(0, -s * 0.02f), s * 0.26f),
                                     [&](glm::vec2 p) { return p.y - (c.y + s * 0.05f); }),
                           Polygon({c + glm::vec2(-s * 0.26f, -s * 0.02f), c + glm::vec2(s * 0.26f, -s * 0.02f),
                                    c + glm::vec2(s * 0.36f, s * 0.24f), c + glm::vec2(-s * 0.36f, s * 0.24f)}));
    // The clapper is painted before the bell so that the rim, which ends at 0.26, covers its upper
    // part; it shows down to 0.38.
    image.Fill(Circle(c + glm::vec2(0, s * 0.3f), s * 0.08f), base.Shade(-0.3f));
    Body(image, Offset(dome, s * 0.02f), base, c.y - s * 0.3f, c.y + s * 0.26f, s * 0.035f);
    image.Fill(Circle(c + glm::vec2(0, -s * 0.31f), s * 0.05f), base.Shade(0.2f));
}

void IconArt::Share(Image &image, glm::vec2 c, float size, Color base) {
    const float s = size;
    const glm::vec2 a = c + glm::vec2(-s * 0.22f, 0), b = c + glm::vec2(s * 0.2f, -s * 0.22f),
                    d = c + glm::vec2(s * 0.2f, s * 0.22f);
    image.Fill(Union(Segment(a, b, s * 0.07f), Segment(a, d, s * 0.07f)), base.Shade(-0.15f));
    // Each dot gets its own Body call with rows measured from its own centre, so all three are
    // shaded alike. They follow the links to cover their ends.
    for (glm::vec2 p : {a, b, d})
        Body(image, Circle(p, s * 0.12f), base, p.y - s * 0.12f, p.y + s * 0.12f, s * 0.03f);
}

// The head ends at 0.03 and the shoulders start at 0.06. A depth of 0 keeps that narrow gap clear,
// as a lip under the head would fill it. The ellipse is cut at 0.42 to give a flat base.
void IconArt::Person(Image &image, glm::vec2 c, float size, Color base) {
    const float s = size;
    Body(image, Circle(c + glm::vec2(0, -s * 0.14f), s * 0.17f), base, c.y - s * 0.31f, c.y + s * 0.03f, 0);
    Body(image,
         Intersect(Ellipse(c + glm::vec2(0, s * 0.34f), {s * 0.32f, s * 0.28f}),
                   [&](glm::vec2 p) { return p.y - (c.y + s * 0.42f); }),
         base, c.y + s * 0.06f, c.y + s * 0.42f, 0);
}

void IconArt::Infinity(Image &image, glm::vec2 c, float size, Color base) {
    std::vector<glm::vec2> path;
    constexpr int kSteps = 64;
    // The loop includes kSteps, so the last point returns to the first and closes the curve, a
    // lemniscate. At t = 0 it is at its right end, 0.38 of the size out, and at a quarter turn it
    // crosses the centre. The divisor d is between 1 and 2, never zero.
    for (int i = 0; i <= kSteps; ++i) {
        const float t = 2 * kPi * float(i) / float(kSteps);
        const float d = 1 + std::sin(t) * std::sin(t);
        path.push_back(c + size * 0.38f * glm::vec2(std::cos(t) / d, std::sin(t) * std::cos(t) / d));
    }
    image.Fill(Moved(Polyline(path, size * 0.1f), {0, size * 0.03f}), base.Shade(-0.45f));
    image.Fill(Polyline(path, size * 0.1f), base);
}

// Both lines share their ends and the wider dark one goes first, so it shows as a border that sets
// the strike apart from the icon beneath. Call it after the icon is drawn.
void IconArt::Strike(Image &image, glm::vec2 c, float size) {
    const float s = size;
    image.Fill(Segment(c + glm::vec2(-s * 0.36f, -s * 0.36f), c + glm::vec2(s * 0.36f, s * 0.36f), s * 0.13f),
               Palette::kInk);
    image.Fill(Segment(c + glm::vec2(-s * 0.36f, -s * 0.36f), c + glm::vec2(s * 0.36f, s * 0.36f), s * 0.07f),
               Palette::kHeart);
}

Image IconArt::Panel(glm::ivec2 size, float corner, Color base, bool raised) {
    Image image(size.x, size.y);
    const float depth = raised ? std::max(2.0f, float(size.y) * 0.06f) : 0.0f;
    // One pixel is kept free on each side for the soft edge, and the lip's depth is taken from the
    // height. A raised 200 x 100 panel has depth 6 and half size 99 x 46, so its face covers rows
    // 1 to 93 and the lip ends at 99.
    const glm::vec2 half(float(size.x) * 0.5f - 1.0f, (float(size.y) - depth) * 0.5f - 1.0f);
    const Sdf shape = RoundRect(glm::vec2(float(size.x) * 0.5f, half.y + 1.0f), half, corner);
    Body(image, shape, base, 1.0f, float(size.y) - depth, depth);
    return image;
}

Image IconArt::Frame(glm::ivec2 size, float corner, float thickness, Color color) {
    Image image(size.x, size.y);
    const glm::vec2 centre(float(size.x) * 0.5f, float(size.y) * 0.5f);
    const glm::vec2 half = centre - glm::vec2(thickness * 0.5f + 1.0f);
    // The absolute value folds inside and outside together, so the result is negative within half
    // a thickness of the edge and the middle stays unpainted. With thickness 4 the band reaches 2
    // pixels either way, and the inset of 3 leaves one pixel free at the border.
    const Sdf outline = [=](glm::vec2 p) { return std::fabs(RoundRect(centre, half, corner)(p)) - thickness * 0.5f; };
    image.Fill(outline, color);
    return image;
}

Image IconArt::Tag(const Lettering &letters, std::string_view word, Color base, glm::ivec2 size) {
    Image image = Panel(size, float(size.y) * 0.35f, base);
    // This repeats Panel's depth formula so the word is centred on the face without the lip; keep
    // the two in step. At height 60 the depth is 3.6 and the word's centre is at 28.2.
    const float depth = std::max(2.0f, float(size.y) * 0.06f);
    letters.Draw(image, word, {float(size.x) * 0.5f, (float(size.y) - depth) * 0.5f}, float(size.y) * 0.42f,
                 Palette::kWhite, 0);
    return image;
}
