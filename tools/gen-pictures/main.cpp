// gen-pictures: draws the game's interface pictures — currency, power-up, prop,
// skill, pet, box, equipment and role icons, button faces with their pressed
// ("_Down") and disabled ("_Gray") looks, level pips, and the pictures that hold
// words in each language — as SVG, and renders each to a PNG with rsvg-convert
// (Debian package librsvg2-bin). Pictures without words go to Image/Common, those
// with words to Image/Chinese and Image/English. Deterministic: the same sources,
// renderer and font give the same files, so they can be regenerated and diffed.
//
//   gen-pictures [assets-folder]      (default: assets)
//
// The drawings are the functions below: edit them and run the tool again
// (`cmake --build <dir> --target generate-pictures`).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

// Turns drawing functions into image files in two stages. Shape functions return SVG markup as
// strings and append the gradients they need to a Defs passed by reference; Add stores markup,
// gradients, size and border as a Picture in a shared list. Build fills that list once, and main
// then writes each entry as a temporary SVG, has an external renderer turn it into a PNG, and
// writes or removes a small JSON file for the border. The Defs used for a body has to be the one
// given to Add, or the references in the markup find no gradient.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// --- SVG text helpers -----------------------------------------------------

std::string N(double v) {
    // Formats with two decimals and then trims: 12.50 becomes 12.5 and 40.00 becomes 40. The
    // program never calls setlocale, so the separator stays the point that SVG needs.
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    std::string s = b;
    // The decimal point stops the loop, so zeros before it survive: 100.00 ends as 100, not 1.
    // Since the format always writes a point, the string cannot run empty.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// The leading space lets attributes be joined straight after a tag name or each other. The value
// is inserted as it stands, so it must already be valid inside a quoted XML attribute.
std::string Attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

// A linear gradient from top to bottom; its id is made from the colours.
struct Defs {
    // Gradient elements collected so far; they end up in the picture's defs block.
    std::string text;
    // Starts at 0 in each Defs, so the ids g0, g1 and so on are unique within one Defs.
    int next = 0;
    // Returns the reference to use as a fill, not the element. The coordinates are fractions of
    // the filled shape's own box, so one gradient stretches to fit whatever shape uses it.
    std::string Vertical(const std::string& top, const std::string& bottom) {
        const std::string id = "g" + std::to_string(next++);
        text += "<linearGradient id=\"" + id +
                "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" + top +
                "\"/><stop offset=\"1\" stop-color=\"" + bottom + "\"/></linearGradient>";
        return "url(#" + id + ")";
    }
    // The centre lies a little above and left of the middle (0.4, 0.35), which makes round shapes
    // look lit from the upper left.
    std::string Radial(const std::string& inner, const std::string& outer) {
        const std::string id = "g" + std::to_string(next++);
        text += "<radialGradient id=\"" + id +
                "\" cx=\"0.4\" cy=\"0.35\" r=\"0.7\"><stop offset=\"0\" stop-color=\"" + inner +
                "\"/><stop offset=\"1\" stop-color=\"" + outer + "\"/></radialGradient>";
        return "url(#" + id + ")";
    }
};

// The fill may be a colour, a reference from Defs or none. The extra text is a run of attributes
// as made by Attr or Stroke, added unchanged inside the tag.
std::string Circle(double cx, double cy, double r, const std::string& fill, const std::string& extra = "") {
    return "<circle" + Attr("cx", N(cx)) + Attr("cy", N(cy)) + Attr("r", N(r)) + Attr("fill", fill) + extra +
           "/>";
}
std::string Ellipse(double cx, double cy, double rx, double ry, const std::string& fill,
                    const std::string& extra = "") {
    return "<ellipse" + Attr("cx", N(cx)) + Attr("cy", N(cy)) + Attr("rx", N(rx)) + Attr("ry", N(ry)) +
           Attr("fill", fill) + extra + "/>";
}
// Only rx is written for the corner radius; SVG uses the same value for ry when that is left out.
std::string Rect(double x, double y, double w, double h, double r, const std::string& fill,
                 const std::string& extra = "") {
    return "<rect" + Attr("x", N(x)) + Attr("y", N(y)) + Attr("width", N(w)) + Attr("height", N(h)) +
           Attr("rx", N(r)) + Attr("fill", fill) + extra + "/>";
}
std::string Path(const std::string& d, const std::string& fill, const std::string& extra = "") {
    return "<path" + Attr("d", d) + Attr("fill", fill) + extra + "/>";
}
// Gives attributes, not an element, so it goes into the extra argument of a shape. Round caps
// reach half the width past each end of an open line.
std::string Stroke(const std::string& colour, double width) {
    return Attr("stroke", colour) + Attr("stroke-width", N(width)) + Attr("stroke-linejoin", "round") +
           Attr("stroke-linecap", "round");
}
// SVG applies the rightmost transform first. With "translate(14 10) scale(0.72)" a 128-wide
// drawing shrinks to about 92 and then moves to x 14 to 106.
std::string Group(const std::string& transform, const std::string& body) {
    return "<g" + Attr("transform", transform) + ">" + body + "</g>";
}
// Text in the interface's font, centred on (x, y); an outline makes it read on any background.
std::string Label(double x, double y, double size, const std::string& text, const std::string& fill,
                  const std::string& outline, double outlineWidth) {
    std::string attrs = Attr("x", N(x)) + Attr("y", N(y)) + Attr("font-family", "WenQuanYi Micro Hei") +
                        Attr("font-size", N(size)) + Attr("font-weight", "bold") +
                        Attr("text-anchor", "middle") + Attr("dominant-baseline", "central");
    std::string out;
    // The outlined copy goes underneath and the plain one on top, so the inner half of the stroke
    // cannot thin the letters. An empty outline leaves out the lower copy. The text is inserted
    // unescaped, so it has to be valid XML text.
    if (!outline.empty())
        out +=
            "<text" + attrs + Attr("fill", outline) + Stroke(outline, outlineWidth) + ">" + text + "</text>";
    out += "<text" + attrs + Attr("fill", fill) + ">" + text + "</text>";
    return out;
}

// A regular star of `points` points.
std::string StarPath(double cx, double cy, double outer, double inner, int points = 5) {
    std::string d;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at minus 90 degrees, which is the top because y grows downwards, and steps by
        // half a point: 36 degrees for five points. With centre (64, 70) and outer radius 14, the
        // first corner is (64, 56).
        const double a = -M_PI / 2 + i * M_PI / points;
        // Even corners are the tips and odd ones the notches, hence twice as many corners as
        // points.
        const double r = i % 2 ? inner : outer;
        d += (i ? "L" : "M") + N(cx + r * std::cos(a)) + " " + N(cy + r * std::sin(a));
    }
    return d + "Z";
}

// --- pictures ---------------------------------------------------------------

struct Picture {
    std::string folder;  // under assets: "Image/Common", "Image/Chinese", "Image/English", "Effect/Textures"
    // File name without its extension. The same key may occur in two folders, as the word pictures
    // do.
    std::string key;
    int width = 128;
    int height = 128;
    std::string body;  // SVG elements in a width x height space
    // Contents of the defs block, copied from the Defs that the body was drawn with.
    std::string defs;
    int border = 0;  // nine-slice margin in pixels (buttons), 0 for none
};

// Filled by the Add calls and read by main; its order is the order of rendering.
std::vector<Picture> pictures;

void Add(const std::string& folder, const std::string& key, int w, int h, Defs& defs, const std::string& body,
         int border = 0) {
    // A bare name is taken as a folder under Image, so "Common" becomes "Image/Common", while a
    // name with a slash, such as "Effect/Textures", is kept.
    const std::string dir = folder.find('/') == std::string::npos ? "Image/" + folder : folder;
    // The gradients are read here, after the caller's arguments have been evaluated. A body drawn
    // inside the call to Add has therefore already put its gradients into the same Defs.
    pictures.push_back({dir, key, w, h, body, defs.text, border});
}

// A soft drop shadow under an icon's shape, drawn first.
std::string Shadow(double cx, double cy, double rx, double ry) {
    return Ellipse(cx, cy, rx, ry, "#000000", Attr("opacity", "0.18"));
}

// --- the shapes of the game's things (drawn in a 128 x 128 space) ---

std::string Coin(Defs& d, double cx, double cy, double r) {
    // Painted from back to front: a dark disc 8% of the radius lower forms the coin's edge, then
    // come face, ring, star and gloss. Each measure is a share of r, so the coin keeps its look at
    // any size. The gloss is turned about its own centre, as a plain rotation would swing it
    // around the picture's origin.
    return Circle(cx, cy + r * 0.08, r, "#b8770a") + Circle(cx, cy, r, d.Radial("#ffe889", "#f2b40f")) +
           Circle(cx, cy, r * 0.72, "none", Stroke("#d08f06", r * 0.09)) +
           Path(StarPath(cx, cy, r * 0.42, r * 0.18), "#fff3b0", Stroke("#d08f06", r * 0.05)) +
           Ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.28, r * 0.13, "#ffffff",
                   Attr("opacity", "0.7") +
                       Attr("transform", "rotate(-30 " + N(cx - r * 0.35) + " " + N(cy - r * 0.45) + ")"));
}

std::string Diamond(Defs& d, double cx, double cy, double s) {
    // Maps a design space of about -1 to 1 onto the canvas. For centre (64, 64) and s = 50, the
    // bottom tip (0, 0.9) lands at (64, 109).
    auto P = [&](double x, double y) { return N(cx + x * s) + " " + N(cy + y * s); };
    const std::string outline = Stroke("#0b5f9e", s * 0.05);
    // The outline comes first, and the facet lines reuse its corners, so moving a corner means
    // changing each path that names it.
    return Path("M" + P(-0.9, -0.3) + "L" + P(-0.5, -0.8) + "L" + P(0.5, -0.8) + "L" + P(0.9, -0.3) + "L" +
                    P(0, 0.9) + "Z",
                d.Vertical("#9ff1ff", "#1a8fe0"), outline) +
           Path("M" + P(-0.9, -0.3) + "L" + P(0.9, -0.3), "none", Stroke("#0b5f9e", s * 0.04)) +
           Path("M" + P(-0.5, -0.8) + "L" + P(-0.25, -0.3) + "L" + P(0, -0.8) + "L" + P(0.25, -0.3) + "L" +
                    P(0.5, -0.8),
                "none", Stroke("#1f7fcf", s * 0.04)) +
           Path("M" + P(-0.25, -0.3) + "L" + P(0, 0.9) + "L" + P(0.25, -0.3), "none",
                Stroke("#1f7fcf", s * 0.04)) +
           Path("M" + P(-0.7, -0.35) + "L" + P(-0.45, -0.68) + "L" + P(-0.3, -0.35) + "Z", "#ffffff",
                Attr("opacity", "0.75"));
}

std::string Bricks(Defs& d) {
    std::string out = Shadow(64, 108, 46, 8);
    const std::string fill = d.Vertical("#e5684f", "#a8321f");
    const std::string edge = Stroke("#6e1e12", 3);
    // Three rows, stacked like a wall corner: 2 bricks, then 1.5, then 1.
    out += Rect(14, 72, 48, 28, 4, fill, edge) + Rect(66, 72, 48, 28, 4, fill, edge);
    // The lower bricks end at x 62 and begin again at 66; this one spans 38 to 86 and so bridges
    // the joint, as in a real wall.
    out += Rect(38, 42, 48, 28, 4, fill, edge);
    out += Rect(50, 12, 48, 28, 4, fill, edge);
    // The highlights repeat the four brick corners, so a brick moved above has to be moved in this
    // list too.
    for (auto [x, y] : std::vector<std::pair<double, double>>{{14, 72}, {66, 72}, {38, 42}, {50, 12}})
        out += Rect(x + 5, y + 4, 20, 5, 2, "#ffffff", Attr("opacity", "0.35"));
    return out;
}

std::string ScoreStar(Defs& d, double cx, double cy, double r) {
    // A darker star 6% of the radius lower gives the edge, and the bright one is painted over it.
    return Path(StarPath(cx, cy + r * 0.06, r, r * 0.45), "#c06a00") +
           Path(StarPath(cx, cy, r, r * 0.45), d.Radial("#fff59a", "#ffb11a"), Stroke("#d07a00", r * 0.07)) +
           Ellipse(cx - r * 0.22, cy - r * 0.3, r * 0.16, r * 0.09, "#ffffff", Attr("opacity", "0.8"));
}

std::string ShieldPath(double cx, double cy, double s) {
    auto P = [&](double x, double y) { return N(cx + x * s) + " " + N(cy + y * s); };
    // Returns path data without an element, so the caller can draw the same outline at several
    // sizes. It runs from the top down the right side to the lower tip and back up the left with
    // mirrored x values.
    return "M" + P(0, -1) + "C" + P(0.45, -0.75) + " " + P(0.75, -0.78) + " " + P(0.85, -0.7) + "C" +
           P(0.85, 0.1) + " " + P(0.55, 0.65) + " " + P(0, 1) + "C" + P(-0.55, 0.65) + " " + P(-0.85, 0.1) +
           " " + P(-0.85, -0.7) + "C" + P(-0.75, -0.78) + " " + P(-0.45, -0.75) + " " + P(0, -1) + "Z";
}

std::string Shield(Defs& d, double cx, double cy, double s) {
    // The bubble is wider than s: for s = 44 its radius is 55, so around x 64 it covers 9 to 119
    // of the 128 units. A larger s needs checking against the picture's edge.
    return Circle(cx, cy, s * 1.25, d.Radial("#e8fbff", "#6fd0ff"), Attr("opacity", "0.55")) +
           Circle(cx, cy, s * 1.25, "none", Stroke("#ffffff", s * 0.06) + Attr("opacity", "0.9")) +
           Path(ShieldPath(cx, cy, s * 0.8), d.Vertical("#5cc8ff", "#1667d9"), Stroke("#0d3f8f", s * 0.07)) +
           Path(ShieldPath(cx, cy, s * 0.5), "none", Stroke("#b9ecff", s * 0.06)) +
           Ellipse(cx - s * 0.55, cy - s * 0.7, s * 0.22, s * 0.1, "#ffffff",
                   Attr("transform", "rotate(-35 " + N(cx - s * 0.55) + " " + N(cy - s * 0.7) + ")"));
}

std::string Magnet(Defs& d) {
    // A horseshoe: red body, silver tips, pointing down.
    const std::string body =
        "M30 70 L30 50 A34 34 0 0 1 98 50 L98 70 L76 70 L76 50 A12 12 0 0 0 52 50 L52 70 Z";
    // The tips are rectangles 22 wide starting at y 70, exactly where the arms of the body path
    // end (x 30 to 52 and 76 to 98). Changing the path means moving them as well.
    return Shadow(64, 112, 40, 7) + Path(body, d.Vertical("#ff6b5e", "#c4161c"), Stroke("#7c0a0e", 4)) +
           Rect(30, 70, 22, 30, 3, d.Vertical("#ffffff", "#9aa7b4"), Stroke("#55606b", 4)) +
           Rect(76, 70, 22, 30, 3, d.Vertical("#ffffff", "#9aa7b4"), Stroke("#55606b", 4)) +
           Path("M40 46 A24 24 0 0 1 60 28", "none", Stroke("#ffd0cc", 5)) +
           Path("M18 104 L8 112 M110 104 L120 112 M64 118 L64 126", "none", Stroke("#ffd34d", 4));
}

std::string Wing(double cx, double cy, double s, bool left) {
    // Mirrors the x offsets, so one set of curves serves both sides. For the left wing at cx 60
    // and s 46, the offset 1.2 gives 60 - 55.2 = 4.8, close to the left edge.
    const double k = left ? -1 : 1;
    auto P = [&](double x, double y) { return N(cx + k * x * s) + " " + N(cy + y * s); };
    std::string d = "M" + P(0, 0.3) + "C" + P(0.2, -0.6) + " " + P(0.9, -0.9) + " " + P(1.2, -0.7) + "C" +
                    P(1.1, -0.4) + " " + P(1.0, -0.3) + " " + P(0.95, -0.25) + "C" + P(1.05, -0.1) + " " +
                    P(0.9, 0.05) + " " + P(0.8, 0.05) + "C" + P(0.85, 0.25) + " " + P(0.7, 0.35) + " " +
                    P(0.55, 0.3) + "C" + P(0.5, 0.5) + " " + P(0.2, 0.55) + " " + P(0, 0.3) + "Z";
    return Path(d, "#ffffff", Stroke("#5b8fd6", s * 0.06)) +
           Path("M" + P(0.3, 0.05) + "C" + P(0.5, -0.3) + " " + P(0.8, -0.5) + " " + P(1.0, -0.6), "none",
                Stroke("#a9c8f2", s * 0.05));
}

std::string Wings(Defs&) {
    // The wings start at x 60 and 68; the disc, painted last, covers x 54 to 74 and hides the gap
    // between their roots.
    return Shadow(64, 112, 40, 7) + Wing(60, 64, 46, true) + Wing(68, 64, 46, false) +
           Circle(64, 70, 10, "#ffd34d", Stroke("#c08a00", 3));
}

std::string Bolt(Defs& d, double cx, double cy, double s) {
    auto P = [&](double x, double y) { return N(cx + x * s) + " " + N(cy + y * s); };
    // One closed outline, down the left side to the tip and back up the right, in the same unit
    // space that the diamond uses.
    return Path("M" + P(0.15, -1) + "L" + P(-0.55, 0.1) + "L" + P(-0.05, 0.1) + "L" + P(-0.25, 1) + "L" +
                    P(0.6, -0.2) + "L" + P(0.08, -0.2) + "L" + P(0.35, -1) + "Z",
                d.Vertical("#fff27a", "#ff9d00"), Stroke("#b35a00", s * 0.07));
}

std::string SpeedLines(double x, double y, double len, const std::string& colour) {
    std::string out;
    // Each line lies 14 lower and ends 8 earlier than the one above. From x 6 with length 40, the
    // ends are at 46, 38 and 30.
    for (int i = 0; i < 3; ++i)
        out += Path("M" + N(x) + " " + N(y + i * 14) + "L" + N(x + len - i * 8) + " " + N(y + i * 14), "none",
                    Stroke(colour, 5));
    return out;
}

// Two stacked things for the doubling power-ups: one behind, one in front.
std::string Double(const std::string& back, const std::string& front) {
    // The later group covers the earlier one. A thing drawn around (64, 64) ends up near (66, 42)
    // behind and near (52, 68) in front, so both stay visible.
    return Group("translate(14 -10) scale(0.82)", back) + Group("translate(-6 10) scale(0.9)", front);
}

// The fragment mark: a puzzle piece in the lower right corner.
std::string FragmentMark(Defs& d) {
    const std::string piece =
        "M84 90 L94 90 A7 7 0 1 1 106 90 L116 90 L116 100 A7 7 0 1 0 116 112 L116 122 L84 122 Z";
    // The white edge sets the piece off from the icon below it, so callers append this mark last.
    return Path(piece, d.Vertical("#b98cff", "#6a35d6"), Stroke("#ffffff", 3.5));
}

// A round badge that icons sit on: a light disc with a coloured rim.
std::string Badge(Defs& d, const std::string& light, const std::string& dark) {
    // A faint disc 4 units lower acts as the shadow; the face and the white rim are centred on it
    // at (64, 64).
    return Circle(64, 68, 58, "#000000", Attr("opacity", "0.15")) +
           Circle(64, 64, 58, d.Vertical(light, dark)) +
           Circle(64, 64, 52, "none", Stroke("#ffffff", 4) + Attr("opacity", "0.8"));
}

// --- power-ups and props -------------------------------------------------

struct IconDraw {
    std::string key;
    // A plain function pointer: the function draws in the 128 x 128 space and leaves its gradients
    // in the given Defs.
    std::string (*draw)(Defs&);
};

std::string DoubleGold(Defs& d) {
    return Shadow(64, 112, 42, 7) + Double(Coin(d, 64, 64, 34), Coin(d, 64, 64, 34));
}
std::string DoubleScore(Defs& d) {
    return Shadow(64, 112, 42, 7) + Double(ScoreStar(d, 64, 64, 38), ScoreStar(d, 64, 64, 38));
}
std::string Invincible(Defs& d) {
    return Shield(d, 64, 62, 44);
}
std::string MagnetIcon(Defs& d) {
    return Magnet(d);
}
std::string Fly(Defs& d) {
    return Wings(d);
}
std::string InvincibleDistance(Defs& d) {
    // The head start: a shield rushing forward.
    return SpeedLines(6, 44, 40, "#7fd6ff") + Group("translate(10 0)", Shield(d, 64, 62, 40));
}
std::string Sprint(Defs& d) {
    return Shadow(64, 114, 40, 7) + SpeedLines(8, 40, 36, "#ffb347") + Bolt(d, 70, 62, 48);
}
std::string GoldBonus(Defs& d) {
    // The green plus is painted after the coin and stays in the upper right corner; the score
    // bonus uses the same mark.
    return Shadow(64, 112, 40, 7) + Coin(d, 58, 66, 40) +
           Circle(98, 32, 20, "#33c24a", Stroke("#ffffff", 4)) +
           Path("M88 32 L108 32 M98 22 L98 42", "none", Stroke("#ffffff", 6));
}
std::string ScoreBonus(Defs& d) {
    return Shadow(64, 112, 40, 7) + ScoreStar(d, 58, 68, 44) +
           Circle(98, 32, 20, "#33c24a", Stroke("#ffffff", 4)) +
           Path("M88 32 L108 32 M98 22 L98 42", "none", Stroke("#ffffff", 6));
}

// The seven power-up kinds in ItemClipID order from -2: their icons.
const IconDraw kPowerUps[] = {
    {"Image_00067", InvincibleDistance},
    {"Image_00070", Sprint},
    {"Image_00100", DoubleGold},
    {"Image_00101", DoubleScore},
    {"Image_00102", Invincible},
    {"Image_00103", MagnetIcon},
    {"Image_00104", Fly},
};
// The five skill kinds (ItemClipID 0 to 4).
std::string (*const kSkillDraw[5])(Defs&) = {DoubleGold, DoubleScore, Invincible, MagnetIcon, Fly};
// Indexed by skill kind like kSkillDraw, and paired with kSkillDark as the top and bottom colours
// of a gradient, so the three tables must keep one order.
const char* const kSkillLight[5] = {"#fff1a8", "#ffe3a3", "#bfeaff", "#ffc2bd", "#dbe9ff"};
const char* const kSkillDark[5] = {"#f0b429", "#f08c1e", "#3a9be8", "#e0453c", "#6f8fe0"};
// The four props: head start, gold bonus, score bonus, sprint.
std::string (*const kPropDraw[4])(Defs&) = {InvincibleDistance, GoldBonus, ScoreBonus, Sprint};

// --- pets ----------------------------------------------------------------

struct Pet {
    // PetFace picks ears, markings and mouth by this word. A word it does not know still gives a
    // plain face with the common eyes, nose and mouth.
    const char* kind;
    // Outer colour of the fur gradient; light is the colour at its centre.
    const char* fur;
    // Used for the outline, and for solid parts such as the dog's ears and the panda's patches.
    const char* dark;
    const char* light;
};
// Twelve pets by pet id; their ears and markings tell them apart at a glance.
const Pet kPets[12] = {
    {"cat", "#ffb65c", "#c4701c", "#fff1dc"},    {"dog", "#d9a06b", "#7a4a22", "#fff4e6"},
    {"rabbit", "#ffffff", "#f3a5c4", "#ffe6f0"}, {"panda", "#ffffff", "#2b2b33", "#ffffff"},
    {"fox", "#ff7b2e", "#b1440c", "#ffffff"},    {"bear", "#a8703f", "#5e3a1b", "#e8c9a3"},
    {"frog", "#7fd35a", "#3a8a26", "#e6ffd0"},   {"pig", "#ffb3c7", "#e27592", "#ffd9e4"},
    {"chick", "#ffe14d", "#e0a400", "#fff6b8"},  {"penguin", "#3b4a6b", "#1d263b", "#ffffff"},
    {"koala", "#a7b0bd", "#59606b", "#e6eaf0"},  {"owl", "#9b6ad6", "#5b3a91", "#f1e4ff"},
};

std::string Eyes(double y, double spread, const std::string& colour) {
    // The spread is the distance of each eye from the middle line at x 64, so 18 puts them at 46
    // and 82. Both glints sit up and to the right, as if from one light.
    return Circle(64 - spread, y, 7, colour) + Circle(64 + spread, y, 7, colour) +
           Circle(64 - spread + 2.5, y - 2.5, 2.5, "#ffffff") +
           Circle(64 + spread + 2.5, y - 2.5, 2.5, "#ffffff");
}

std::string PetFace(Defs& d, const Pet& p) {
    // Held as a string so that the comparisons below look at the letters; comparing the char
    // pointers would compare addresses.
    const std::string k = p.kind;
    const std::string outline = Stroke(p.dark, 3.5);
    const std::string fur = d.Radial(p.light, p.fur);
    std::string ears, face, extra;
    if (k == "cat" || k == "fox") {
        ears = Path("M26 52 L32 12 L58 34 Z", fur, outline) + Path("M102 52 L96 12 L70 34 Z", fur, outline) +
               Path("M34 40 L36 22 L50 34 Z", "#ffc2c2") + Path("M94 40 L92 22 L78 34 Z", "#ffc2c2");
    } else if (k == "dog") {
        ears = Path("M30 40 C10 44 10 84 22 92 C30 86 34 66 40 50 Z", p.dark, outline) +
               Path("M98 40 C118 44 118 84 106 92 C98 86 94 66 88 50 Z", p.dark, outline);
    } else if (k == "rabbit") {
        ears = Ellipse(46, 26, 10, 26, fur, outline) + Ellipse(82, 26, 10, 26, fur, outline) +
               Ellipse(46, 28, 5, 18, "#ffc2d6") + Ellipse(82, 28, 5, 18, "#ffc2d6");
    } else if (k == "panda" || k == "bear" || k == "koala") {
        // Koalas get bigger ears, 20 instead of 14, and the inner discs below scale with them.
        const double r = k == "koala" ? 20 : 14;
        ears = Circle(32, 34, r, k == "panda" ? p.dark : std::string(fur), outline) +
               Circle(96, 34, r, k == "panda" ? p.dark : std::string(fur), outline);
        // The panda's ears are solid dark, so it gets no light inner disc.
        if (k != "panda") ears += Circle(32, 34, r * 0.5, p.light) + Circle(96, 34, r * 0.5, p.light);
    } else if (k == "pig") {
        ears = Path("M30 46 L36 18 L56 38 Z", fur, outline) + Path("M98 46 L92 18 L72 38 Z", fur, outline);
    } else if (k == "owl") {
        ears = Path("M28 44 L30 16 L52 34 Z", p.dark, outline) +
               Path("M100 44 L98 16 L76 34 Z", p.dark, outline);
    }
    // The head has radius 44 and is painted after the ears, so it hides their lower ends and they
    // need no exact join.
    face = Circle(64, 70, 44, fur, outline);
    if (k == "fox")
        extra += Path(
            "M26 76 C40 70 54 84 64 104 C74 84 88 70 102 76 C96 100 80 112 64 112 C48 112 32 100 26 76 Z",
            "#ffffff");
    // The patches are centred at x 46 and 82, the same places that the eye spread of 18 gives; the
    // two have to move together.
    if (k == "panda") extra += Ellipse(46, 66, 12, 14, p.dark) + Ellipse(82, 66, 12, 14, p.dark);
    if (k == "penguin")
        extra += Path("M34 66 C34 48 94 48 94 66 C94 96 80 110 64 110 C48 110 34 96 34 66 Z", "#ffffff");
    if (k == "owl")
        extra += Circle(46, 64, 16, "#ffffff", Stroke(p.dark, 3)) +
                 Circle(82, 64, 16, "#ffffff", Stroke(p.dark, 3));
    if (k == "frog")
        ears = Circle(40, 34, 16, fur, outline) + Circle(88, 34, 16, fur, outline) +
               Circle(40, 34, 9, "#ffffff") + Circle(88, 34, 9, "#ffffff");
    // Eyes, cheeks and mouth (or beak, or snout).
    std::string eyes = k == "frog" ? Circle(40, 35, 5, "#222222") + Circle(88, 35, 5, "#222222")
                                   : Eyes(66, 18, k == "panda" ? "#ffffff" : "#2a2230");
    // The panda's common eyes are drawn in white to show up on the patches, so dark pupils of
    // radius 4 are laid inside them.
    if (k == "panda") eyes += Circle(46, 67, 4, "#2a2230") + Circle(82, 67, 4, "#2a2230");
    std::string mouth;
    if (k == "chick" || k == "penguin" || k == "owl") {
        mouth = Path("M56 82 L72 82 L64 94 Z", "#ff9f1a", Stroke("#b35a00", 2.5));
    } else if (k == "pig") {
        mouth = Ellipse(64, 86, 14, 10, "#ff8fab", Stroke(p.dark, 3)) + Circle(59, 86, 2.8, p.dark) +
                Circle(69, 86, 2.8, p.dark);
    } else if (k == "frog") {
        mouth = Path("M40 82 C52 96 76 96 88 82", "none", Stroke("#2d6e1d", 4));
    } else {
        // The nose and smile shared by the kinds that have no mouth of their own above.
        mouth = Ellipse(64, 80, 6, 4.5, "#3a2a2a") +
                Path("M56 88 C60 92 64 90 64 86 C64 90 68 92 72 88", "none", Stroke("#3a2a2a", 3));
    }
    const std::string cheeks = Ellipse(38, 84, 7, 4.5, "#ff8aa0", Attr("opacity", "0.55")) +
                               Ellipse(90, 84, 7, 4.5, "#ff8aa0", Attr("opacity", "0.55"));
    // The order is the layering: ears behind the head, markings over it, then the eyes on top.
    // With the markings later, the panda's patches and the owl's rings would cover the eyes.
    return Shadow(64, 118, 40, 6) + ears + face + extra + eyes + mouth + cheeks;
}

// --- boxes ------------------------------------------------------------------

std::string Chest(Defs& d, const std::string& light, const std::string& dark, bool open) {
    std::string out = Shadow(64, 114, 50, 8);
    if (open) {
        // The glow, rays, lid and treasure of an open chest all come before the front panel, which
        // then hides their lower parts.
        out += Circle(64, 54, 52, d.Radial("#fffbe0", "#fff3a0"), Attr("opacity", "0.7"));
        for (int i = 0; i < 8; ++i) {
            // Eight angles from 189 to about 353 degrees, 23.4 apart. With y growing downwards
            // these all point upwards, so the rays fan out above the chest.
            const double a = M_PI * (1.05 + i * 0.13);
            out += Path("M64 60 L" + N(64 + 70 * std::cos(a)) + " " + N(60 + 70 * std::sin(a)), "none",
                        Stroke("#ffe36b", 5) + Attr("opacity", "0.8"));
        }
        out += Path("M16 52 L30 18 L98 18 L112 52 Z", d.Vertical(light, dark), Stroke("#3a2410", 4));
        // These reach below y 58, where the front panel begins, and so look half sunk into the
        // box.
        out += Coin(d, 50, 62, 12) + Coin(d, 72, 58, 12) + Diamond(d, 62, 66, 12);
    } else {
        out += Path("M16 58 C16 26 112 26 112 58 Z", d.Vertical(light, dark), Stroke("#3a2410", 4));
    }
    // The colours are swapped compared with the lid, so both are dark where they meet at the seam.
    out += Rect(16, 58, 96, 52, 8, d.Vertical(dark, light), Stroke("#3a2410", 4));
    // Gold bands and the lock.
    out += Rect(16, 58, 96, 10, 3, "#ffcc3d", Stroke("#a06a00", 2.5));
    // The two bands have their middles at x 36 and 92, equally far from the centre line at 64
    // where the lock sits.
    out += Rect(30, 58, 12, 52, 2, "#ffcc3d", Stroke("#a06a00", 2.5)) +
           Rect(86, 58, 12, 52, 2, "#ffcc3d", Stroke("#a06a00", 2.5));
    out += Rect(54, 62, 20, 24, 5, "#ffe27a", Stroke("#a06a00", 3)) + Circle(64, 72, 4, "#7a4a00");
    return out;
}

// --- equipment ---------------------------------------------------------------

struct Suit {
    // Top colour of the piece; dark is the bottom colour, and accent is for trim such as a hat
    // band or shoelaces.
    const char* light;
    const char* dark;
    const char* accent;
};
// Three suits: candy pink, ocean blue, royal gold.
const Suit kSuits[3] = {
    {"#ffb3d9", "#e0508f", "#ffffff"}, {"#9fe0ff", "#2f86d6", "#ffe36b"}, {"#ffe58a", "#d9951a", "#c0392b"}};
// The single parts beyond the suits (index 3 and up), the colours of their models:
// mint, lemon, lilac, berry, sky, forest, sunset, cocoa, snow, neon, galaxy, golden, shadow.
const Suit kVariants[13] = {
    {"#a8f0d0", "#2fae7a", "#ffffff"}, {"#fff48a", "#e0c21a", "#5a8a2a"}, {"#dcc4ff", "#8a5ad6", "#ffe0f0"},
    {"#ff8fa8", "#c0224a", "#ffe0e8"}, {"#c8ecff", "#4aa8e8", "#ffffff"}, {"#a8d890", "#3a7a2a", "#ffe08a"},
    {"#ffc08a", "#e0602a", "#fff0a0"}, {"#d8a878", "#7a4a22", "#ffe6c8"}, {"#ffffff", "#b8c8d8", "#7fc3ff"},
    {"#b8ff5a", "#20c0a0", "#ff3fb0"}, {"#8a7aff", "#2a2070", "#fff3a0"}, {"#ffe27a", "#c08a10", "#ffffff"},
    {"#6a6a80", "#26262e", "#ff5a5a"}};
// Items per part type (hat, top, gloves, sneakers, backpack, glasses).
const int kSlotCount[6] = {12, 8, 8, 16, 11, 8};

std::string EquipPiece(Defs& d, int slot, const Suit& s) {
    // The same fill and edge serve the main shapes of most slots, so a new colour set needs no new
    // drawing.
    const std::string fill = d.Vertical(s.light, s.dark);
    const std::string edge = Stroke("#3a2a4a", 4);
    std::string out = Shadow(64, 114, 42, 7);
    // Slots count from 1 to 6; the glasses are the default branch, so any other number would draw
    // glasses too.
    switch (slot) {
        case 1:  // hat
            // The crown is painted over the brim and the band over the crown, which hides the
            // brim's rear edge.
            out += Ellipse(64, 86, 50, 14, fill, edge) + Path("M30 84 C30 30 98 30 98 84 Z", fill, edge) +
                   Rect(32, 70, 64, 10, 4, s.accent, Stroke("#3a2a4a", 3));
            break;
        case 2:  // top
            out += Path(
                       "M40 20 L24 30 L10 58 L28 66 L34 54 L34 108 L94 108 L94 54 L100 66 L118 58 L104 30 "
                       "L88 20 "
                       "C82 32 46 32 40 20 Z",
                       fill, edge) +
                   Path(StarPath(64, 70, 14, 6), s.accent, Stroke("#3a2a4a", 2.5));
            break;
        case 3:  // gloves
            out += Path(
                       "M30 110 L30 60 C30 50 38 50 40 58 L40 36 C40 28 50 28 50 36 L50 30 C50 22 60 22 60 "
                       "30 L60 36 "
                       "C60 28 70 28 70 36 L70 78 L78 66 C84 58 94 64 88 74 L72 104 Z",
                       fill, edge) +
                   Rect(28, 96, 46, 14, 4, s.accent, Stroke("#3a2a4a", 3));
            break;
        case 4:  // shoes
            // The sole is painted over the lower edge of the shoe and stays white in each colour
            // set; only the body and laces change.
            out += Path(
                       "M14 96 L14 60 C14 52 22 50 30 52 L50 60 C60 64 66 72 80 74 L108 78 C118 80 118 96 "
                       "110 98 Z",
                       fill, edge) +
                   Rect(12, 94, 102, 12, 5, "#ffffff", Stroke("#3a2a4a", 3)) +
                   Path("M34 62 L44 70 M42 58 L52 66", "none", Stroke(s.accent, 4));
            break;
        case 5:  // backpack
            out += Rect(28, 30, 72, 80, 18, fill, edge) +
                   Path("M44 30 C44 12 84 12 84 30", "none", Stroke("#3a2a4a", 6)) +
                   Rect(38, 62, 52, 34, 10, s.accent, Stroke("#3a2a4a", 3)) + Rect(56, 58, 16, 10, 3, s.dark);
            break;
        default:  // glasses
            // The lenses have fixed colours, and the frame takes only the dark one, so the light
            // and accent colours do not show here.
            out += Circle(40, 66, 22, d.Vertical("#e8f7ff", "#7fc3ff"), edge) +
                   Circle(88, 66, 22, d.Vertical("#e8f7ff", "#7fc3ff"), edge) +
                   Path("M62 62 C64 56 64 56 66 62", "none", Stroke("#3a2a4a", 5)) +
                   Path("M18 60 L8 52 M110 60 L120 52", "none", Stroke(s.dark, 6)) +
                   Rect(16, 42, 48, 8, 3, s.dark) + Rect(64, 42, 48, 8, 3, s.dark);
            break;
    }
    return out;
}

// --- roles -------------------------------------------------------------------

std::string RolePortrait(Defs& d, int role) {
    // Both tables have three entries, so role has to be 0, 1 or 2.
    const char* const light[3] = {"#ffd6ec", "#cfe8ff", "#efe0ff"};
    const char* const dark[3] = {"#ff8cc6", "#5aa8f0", "#9b6ad6"};
    std::string out = Badge(d, light[role], dark[role]);
    const std::string skin = d.Radial("#ffe9d6", "#f7c9a3");
    const std::string edge = Stroke("#5a3a2a", 3);
    if (role == 0) {  // Coco: pigtails and a bow
        // The pigtails come before the head, which covers their inner sides; the fringe comes
        // after it, to lie on the forehead.
        out += Circle(26, 66, 16, "#8a4b2a", edge) + Circle(102, 66, 16, "#8a4b2a", edge);
        out += Circle(64, 70, 38, skin, edge);
        out += Path("M26 64 C26 24 102 24 102 64 C90 48 70 44 64 38 C58 48 40 50 26 64 Z", "#8a4b2a", edge);
        out += Path("M64 26 L48 16 L48 36 Z M64 26 L80 16 L80 36 Z", "#ff4f9a", Stroke("#a0205a", 2.5)) +
               Circle(64, 26, 5, "#ff4f9a");
    } else if (role == 1) {  // Leo: spiky dark hair over a green hoodie
        // The shoulders reach the picture's lower edge at 128 and are painted first, so the head
        // overlaps them.
        out += Path("M22 128 C22 100 106 100 106 128 Z", "#3aa86a", edge);
        out += Circle(64, 70, 38, d.Radial("#f6cfa8", "#e0a878"), edge);
        out += Path("M26 62 L30 30 L44 44 L52 18 L64 38 L76 16 L84 42 L98 28 L102 62 C90 50 38 50 26 62 Z",
                    "#2a1a12", edge);
    } else {  // Mimi: a yellow hood with bunny ears
        out += Path("M40 36 C30 4 44 0 50 30 Z M88 36 C98 4 84 0 78 30 Z", "#ffe14d", edge) +
               Path("M43 32 C38 12 44 10 48 30 Z M85 32 C90 12 84 10 80 30 Z", "#ff9ac0");
        out += Circle(64, 72, 44, "#ffe14d", edge);
        // The face is smaller and 4 lower than the hood: the hood spans y 28 to 116 and the face
        // 42 to 110, leaving a rim of 14 above and 6 below.
        out += Circle(64, 76, 34, skin, edge);
    }
    // Eyes, mouth and cheeks are shared by the three roles and come last, so no hair or hood can
    // cover them.
    out += Eyes(74, 14, "#2a2230") + Path("M54 90 C60 96 68 96 74 90", "none", Stroke("#a0303a", 3.5)) +
           Ellipse(40, 86, 6, 4, "#ff8aa0", Attr("opacity", "0.6")) +
           Ellipse(88, 86, 6, 4, "#ff8aa0", Attr("opacity", "0.6"));
    return out;
}

// --- button faces --------------------------------------------------------------

enum class Look { Normal, Down, Gray };

// A rounded button: a face on a darker base; pressed it is darker and 4 px lower,
// disabled it is grey. Drawn at width x height with a nine-slice border of 28.
std::string ButtonFace(Defs& d, int w, int h, const std::string& light, const std::string& dark,
                       const std::string& base, Look look) {
    std::string l = light, k = dark, b = base;
    // The disabled look replaces all three colours, so every button gets the same grey whatever
    // colours the caller chose.
    if (look == Look::Gray) l = "#d5d8dc", k = "#9aa1a8", b = "#6b7177";
    // The top colour becomes the bottom one, so the gradient runs from dark to dark and the
    // pressed face looks flat.
    if (look == Look::Down) l = dark, b = base;
    const double lift = look == Look::Down ? 4 : 0;
    // For h = 96 the base spans y 10 to 94 and the face 2 to 84, or 6 to 88 when pressed, so the
    // visible base shrinks from 10 to 6. The corners end 28 units from the side (2 + 26), which is
    // why the nine-slice border must be at least 28.
    return Rect(2, 10, w - 4, h - 12, 26, b) + Rect(2, 2 + lift, w - 4, h - 14, 26, d.Vertical(l, k)) +
           Rect(14, 8 + lift, w - 28, (h - 14) * 0.36, 14, "#ffffff",
                Attr("opacity", look == Look::Gray ? "0.25" : "0.4"));
}

void AddButton(const std::string& key, int w, int h, const char* light, const char* dark, const char* base,
               const std::string& icon = {}) {
    const struct {
        const char* suffix;
        Look look;
    } looks[] = {{"", Look::Normal}, {"_Down", Look::Down}, {"_Gray", Look::Gray}};
    for (auto [suffix, look] : looks) {
        // Each look becomes its own SVG, so it starts with its own set of gradients.
        Defs d;
        std::string body = ButtonFace(d, w, h, light, dark, base, look);
        // The icon moves down by the same 4 units as the pressed face, so it seems fixed to it.
        if (!icon.empty()) body += Group("translate(8 " + N(look == Look::Down ? 4 : 0) + ")", icon);
        Add("Common", key + suffix, w, h, d, body, 28);
    }
}

// --- pictures with words ---------------------------------------------------------

void AddWords(const std::string& key, int w, int h, const std::string& zh, const std::string& en, double size,
              const char* fill, const char* outline) {
    // The English text is set at 0.8 of the given size, so the logo's 150 becomes 120. Both
    // languages use the same key in different folders.
    for (auto [folder, text, scale] : std::vector<std::tuple<const char*, std::string, double>>{
             {"Chinese", zh, 1.0}, {"English", en, 0.8}}) {
        Defs d;
        // A soft shadow, then the words in a light-to-colour gradient with a dark outline.
        const std::string shadow =
            Label(w / 2.0 + 3, h / 2.0 + 4, size * scale, text, "#000000", "#000000", 10);
        // The opacity belongs to the group, so outline and fill of the shadow are merged first and
        // then faded together. Set on each text, the overlap would come out darker than the rim.
        const std::string body =
            "<g opacity=\"0.25\">" + shadow + "</g>" +
            Label(w / 2.0, h / 2.0, size * scale, text, d.Vertical("#ffffff", fill), outline, 10);
        Add(folder, key, w, h, d, body);
    }
}

void AddStamp(const std::string& key, const std::string& zh, const std::string& en, const char* colour) {
    for (auto [folder, text, size] : std::vector<std::tuple<const char*, std::string, double>>{
             {"Chinese", zh, 34}, {"English", en, 23}}) {
        Defs d;
        // Frames and text are all centred on (80, 60), the middle of the 160 x 120 picture, and
        // the rotation turns about that point, tilting the stamp counter-clockwise without
        // shifting it.
        const std::string body =
            Group("rotate(-14 80 60)", Rect(14, 24, 132, 72, 16, "#ffffff", Attr("opacity", "0.85")) +
                                           Rect(14, 24, 132, 72, 16, "none", Stroke(colour, 6)) +
                                           Rect(22, 32, 116, 56, 10, "none", Stroke(colour, 2.5)) +
                                           Label(80, 60, size, text, colour, "", 0));
        Add(folder, key, 160, 120, d, body);
    }
}

// --- the whole set -----------------------------------------------------------------

// Particle textures of the effects: a soft round glow and a four-point sparkle,
// white so that each particle's colour tints them.
void AddParticleTextures() {
    {
        Defs d;
        const std::string id = "soft";
        // Written by hand because Radial only mixes solid colours, and the glow has to fade out:
        // opacity 1 in the middle, 0.75 at 45% and 0 at the rim. The id must match the reference
        // used in the Add call.
        d.text += "<radialGradient id=\"" + id +
                  "\"><stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"1\"/><stop offset=\"0.45\" "
                  "stop-color=\"#ffffff\" stop-opacity=\"0.75\"/><stop offset=\"1\" stop-color=\"#ffffff\" "
                  "stop-opacity=\"0\"/></radialGradient>";
        Add("Effect/Textures", "Soft", 64, 64, d, Circle(32, 32, 31, "url(#soft)"));
    }
    {
        Defs d;
        // Four curves bend inwards between the tips, which gives thin rays; the disc added below
        // strengthens the centre.
        const std::string star =
            "M32 2 C35 24 40 29 62 32 C40 35 35 40 32 62 C29 40 24 35 2 32 C24 29 29 24 32 2 Z";
        Add("Effect/Textures", "Sparkle", 64, 64, d, Path(star, "#ffffff") + Circle(32, 32, 8, "#ffffff"));
    }
    {
        Defs d;  // a confetti flake: a small rounded card
        Add("Effect/Textures", "Confetti", 32, 32, d, Rect(6, 10, 20, 12, 3, "#ffffff"));
    }
}

void Build() {
    // Nothing empties the list of pictures, so Build must run just once per process; a second run
    // would queue each picture twice.
    AddParticleTextures();
    // Power-ups of the countdown bars and the skill icons.
    for (const IconDraw& icon : kPowerUps) {
        Defs d;
        // The draw call is an argument, so it has finished before Add reads the gradients from the
        // same d.
        Add("Common", icon.key, 128, 128, d, icon.draw(d));
    }
    // Level-up buttons by skill kind: the kind's colour with its icon at the left.
    for (int kind = 0; kind < 5; ++kind) {
        Defs icon;
        const std::string glyph = Group("translate(6 10) scale(0.58)", kSkillDraw[kind](icon));
        // The kinds 0 to 4 give Image_00105 to Image_00109. A sixth kind would make the last part
        // two digits long and break the five-digit pattern.
        const std::string key = "Image_0010" + std::to_string(5 + kind);
        AddButton(key, 240, 96, kSkillLight[kind], kSkillDark[kind], "#7a4a12",
                  "<defs>" + icon.text + "</defs>" + glyph);
    }
    // Mission buttons: claim (green) and go (orange); the login and switch buttons.
    AddButton("Image_00020", 240, 96, "#8ff07a", "#2fb44a", "#1c6e2c");
    AddButton("Image_00078", 240, 96, "#ffd27a", "#ff8a1f", "#a24f00");
    AddButton("Image_00300", 360, 110, "#ffd27a", "#ff7a1f", "#a24600");
    AddButton("Image_00301", 360, 110, "#9ad8ff", "#2f8be0", "#16508f");

    // Level pips: 00000 a pet-skill pip; 00110/00111 empty suit and skill slots,
    // 00112/00113 lit skill and suit levels.
    {
        Defs d;
        Add("Common", "Image_00000", 40, 40, d,
            Circle(20, 21, 16, "#000000", Attr("opacity", "0.2")) +
                Circle(20, 20, 15, d.Radial("#fff6a8", "#ffb300"), Stroke("#a86a00", 3)));
    }
    for (auto [key, fill, edge] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"Image_00110", "#e4d9f5", "#a58fd0"},
             {"Image_00111", "#dfe4ea", "#8e98a3"},
             {"Image_00112", "#ffd23f", "#b07a00"},
             {"Image_00113", "#c68cff", "#6b2fc0"}}) {
        Defs d;
        // The shape tells suit from skill and the colour tells lit from empty: diamonds for 00110
        // and 00113, rounded squares for the other two. The key is wrapped in a string so that its
        // text is compared, not its address.
        const std::string shape = std::string(key) == "Image_00110" || std::string(key) == "Image_00113"
                                      ? Path("M20 3 L37 20 L20 37 L3 20 Z", fill, Stroke(edge, 3))
                                      : Rect(4, 4, 32, 32, 8, fill, Stroke(edge, 3));
        Add("Common", key, 40, 40, d, shape);
    }
    // The fitting room's mark on the worn item: a green disc with a white tick.
    {
        Defs d;
        Add("Common", "Image_00151", 64, 64, d,
            Circle(32, 34, 28, "#000000", Attr("opacity", "0.2")) +
                Circle(32, 32, 27, d.Radial("#6fdc6a", "#2f9e44"), Stroke("#ffffff", 4)) +
                Path("M19 33 L28 42 L45 23", "none", Stroke("#ffffff", 7)));
    }
    // The park chooser's highlight: a glowing rounded frame.
    {
        Defs d;
        // The wide stroke reaches from 1 to 15 units from the edge, and the rounded corners end at
        // 8 + 32 = 40. The border of 48 therefore keeps the whole corner out of the stretched
        // part.
        Add("Common", "Image_00135", 200, 200, d,
            Rect(8, 8, 184, 184, 32, "none", Stroke("#fff3a0", 14) + Attr("opacity", "0.6")) +
                Rect(8, 8, 184, 184, 32, "none", Stroke("#ffb300", 6)),
            48);
    }

    // Pictures that hold words.
    AddWords("logo", 768, 300, "糖果跑酷", "Candy Run", 150, "#ff6fae", "#7a1d4a");
    AddWords("growText", 320, 110, "成长", "GROW UP", 70, "#8fe36b", "#1f6e2a");
    AddWords("Image_00053", 320, 110, "乐园", "PARK", 70, "#ffd45c", "#8a4a00");
    AddWords("Image_00074", 320, 110, "竞速赛", "RACE", 70, "#7fd6ff", "#12508f");
    AddWords("Image_00076", 320, 110, "无尽模式", "ENDLESS", 66, "#ff9a7a", "#8a2510");
    AddStamp("Image_00072", "已领取", "CLAIMED", "#d93a3a");
    AddStamp("Image_00150", "已拥有", "OWNED", "#2f9e44");

    // Goods by reward id (Image_1 followed by the id in four digits): currencies,
    // skill fragments, props, pet fragments.
    auto goods = [](int id) {
        // Room for any int, so no id can cut the name short.
        char b[32];
        // Pads to four digits: 3 gives Image_10003 and 300 gives Image_10300.
        std::snprintf(b, sizeof b, "Image_1%04d", id);
        return std::string(b);
    };
    {
        Defs d;
        Add("Common", goods(0), 128, 128, d, Shadow(64, 112, 40, 7) + Coin(d, 64, 62, 46));
    }
    {
        Defs d;
        Add("Common", goods(1), 128, 128, d, Shadow(64, 114, 40, 7) + Diamond(d, 64, 64, 50));
    }
    {
        Defs d;
        Add("Common", goods(2), 128, 128, d, Bricks(d));
    }
    for (int kind = 0; kind < 5; ++kind) {
        Defs d;
        // Ids 3 to 7. The badge lies below, the scaled icon on it, and the fragment mark comes
        // last so that nothing hides it.
        Add("Common", goods(3 + kind), 128, 128, d,
            Badge(d, kSkillLight[kind], kSkillDark[kind]) +
                Group("translate(14 10) scale(0.72)", kSkillDraw[kind](d)) + FragmentMark(d));
    }
    for (int prop = 0; prop < 4; ++prop) {
        Defs d;
        // Ids 8 to 11, directly after the skill fragments. Props are whole goods, so they carry no
        // fragment mark.
        Add("Common", goods(8 + prop), 128, 128, d,
            Badge(d, "#fff4d6", "#ffb54d") + Group("translate(14 12) scale(0.78)", kPropDraw[prop](d)));
    }
    for (int pet = 0; pet < 12; ++pet) {
        Defs d;
        Add("Common", goods(100 + pet), 128, 128, d,
            Badge(d, "#f1e8ff", "#b996f5") + Group("translate(12 10) scale(0.8)", PetFace(d, kPets[pet])) +
                FragmentMark(d));
        // The whole pet is a separate SVG, so it collects its own gradients instead of carrying
        // along those of the fragment picture.
        Defs p;
        Add("Common", goods(200 + pet), 128, 128, p, PetFace(p, kPets[pet]));  // the pet itself
    }
    // Boxes: endless, free and brick, closed (10300-10302) and open (10303-10305).
    const char* const boxLight[3] = {"#c9a2ff", "#9ff09a", "#ff9a86"};
    const char* const boxDark[3] = {"#7b3fd6", "#2fa84a", "#c0392b"};
    for (int open = 0; open < 2; ++open)
        for (int box = 0; box < 3; ++box) {
            Defs d;
            // The canvas is 160 wide because the rays of an open chest leave the 128 space,
            // reaching about x -5 and y -9. Moving the drawing by 16 brings them inside and
            // centres the box.
            Add("Common", goods(300 + open * 3 + box), 160, 160, d,
                Group("translate(16 16)", Chest(d, boxLight[box], boxDark[box], open == 1)));
        }
    // Gold packs of the shop, small to big (10400-10405).
    for (int pack = 0; pack < 6; ++pack) {
        Defs d;
        std::string body = Shadow(64, 114, 46, 8);
        // The packs hold 1, 3, 5, 7, 9 and 11 coins.
        const int coins = 1 + pack * 2;
        // Counts down so that the upper rows are painted first and the lower ones overlap them,
        // like a heap seen from the front.
        for (int i = coins - 1; i >= 0; --i) {
            // Three coins to a row, 26 apart, with odd rows shifted by 8. Coin 4 is the second of
            // row 1, so it lands at x 64 + 0 + 8 = 72 and y 84 - 14 = 70.
            const double x = 64 + ((i % 3) - 1) * 26 + (i / 3 % 2) * 8;
            const double y = 84 - (i / 3) * 14;
            body += Coin(d, x, y, 24);
        }
        Add("Common", goods(400 + pack), 128, 128, d, body);
    }
    // Role portraits of the fitting-room button (10712 + role id).
    for (int role = 0; role < 3; ++role) {
        Defs d;
        // The role number indexes the portrait's colour tables, so this loop must not run past the
        // three roles they cover.
        Add("Common", goods(712 + role), 128, 128, d, RolePortrait(d, role));
    }
    // Equipment (Image_2 followed by the equipment id): six slots, three suits,
    // then the single parts in their colours.
    for (int slot = 1; slot <= 6; ++slot)
        for (int index = 0; index < kSlotCount[slot - 1]; ++index) {
            Defs d;
            char key[32];
            // Slot 4 with index 15 gives 415 and so the key Image_20415. The scheme leaves room
            // for 100 items per slot.
            std::snprintf(key, sizeof key, "Image_2%04d", slot * 100 + index);
            // Indices 0 to 2 take the suit colours, later ones the variants from 0 up. The largest
            // slot has 16 items, so its last index 15 takes variant 12, the final one; the
            // remainder would start the colours again if a slot grew further.
            Add("Common", key, 128, 128, d,
                EquipPiece(d, slot, index < 3 ? kSuits[index] : kVariants[(index - 3) % 13]));
        }
}

// --- output --------------------------------------------------------------------

bool Render(const fs::path& svg, const fs::path& png, int w, int h) {
    const std::string ws = std::to_string(w), hs = std::to_string(h);
    // The argument list needs writable char pointers, which string literals do not give. These
    // strings own the memory, so they have to live until the child has been started.
    std::string a0 = "rsvg-convert", a1 = "-w", a3 = "-h", a5 = "-o";
    std::string in = svg.string(), out = png.string();
    std::string w2 = ws, h2 = hs;
    // Each argument is passed on its own, without a shell, so spaces in a path need no quoting.
    // The null at the end marks the end of the list.
    char* argv[] = {a0.data(), a1.data(),  w2.data(), a3.data(), h2.data(),
                    a5.data(), out.data(), in.data(), nullptr};
    pid_t pid = 0;
    // Looks the program up on the PATH and returns an error number instead of setting errno;
    // anything but 0 means that no child was started.
    if (posix_spawnp(&pid, "rsvg-convert", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // Waits for the child, so renders run one at a time and the PNG is finished when this function
    // returns.
    if (waitpid(pid, &status, 0) != pid) return false;
    // The exit code only has a meaning after a normal exit, so that is tested first; a renderer
    // ended by a signal counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = argc > 1 ? argv[1] : "assets";
    Build();
    // Passing an error code keeps these file calls from throwing. The code is not examined: a
    // folder that could not be made shows up as a failed render.
    std::error_code ec;
    // The process id keeps two runs at the same time from writing into each other's scratch
    // folder.
    const fs::path scratch = fs::temp_directory_path() / ("gen-pictures-" + std::to_string(::getpid()));
    fs::create_directories(scratch, ec);
    int failures = 0;
    for (const Picture& p : pictures) {
        const fs::path folder = assets / p.folder;
        fs::create_directories(folder, ec);
        // The folder goes into the scratch name because keys repeat between languages:
        // Image_Chinese_logo.svg and Image_English_logo.svg can lie side by side.
        std::string flat = p.folder;
        std::replace(flat.begin(), flat.end(), '/', '_');
        const fs::path svg = scratch / (flat + "_" + p.key + ".svg");
        {
            // The enclosing block closes the stream, which flushes the file before the renderer
            // opens it.
            std::ofstream out(svg, std::ios::binary);
            out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << p.width << "\" height=\""
                << p.height << "\" viewBox=\"0 0 " << p.width << " " << p.height << "\"><defs>" << p.defs
                << "</defs>" << p.body << "</svg>\n";
        }
        const fs::path png = folder / (p.key + ".png");
        // One failed picture is reported and counted and the run goes on; its border file is left
        // as it was.
        if (!Render(svg, png, p.width, p.height)) {
            std::fprintf(stderr, "gen-pictures: cannot render %s (is rsvg-convert installed?)\n",
                         png.string().c_str());
            ++failures;
            continue;
        }
        const fs::path sidecar = folder / (p.key + ".sprite.json");
        // Only pictures with a border get the JSON file, with the same margin on all four sides:
        // 28 gives [28, 28, 28, 28].
        if (p.border > 0) {
            std::ofstream out(sidecar, std::ios::binary);
            const std::string b = std::to_string(p.border);
            out << "{\"pixelsPerUnit\": 100, \"border\": [" << b << ", " << b << ", " << b << ", " << b
                << "]}\n";
        } else {
            // Removes the file left from an earlier run in which this picture had a border, since
            // it would otherwise still apply. A file that is not there is no error.
            fs::remove(sidecar, ec);
        }
    }
    fs::remove_all(scratch, ec);
    std::printf("gen-pictures: %zu pictures, %d failed\n", pictures.size(), failures);
    // A non-zero exit code lets the calling build target fail if any picture is missing.
    return failures == 0 ? 0 : 1;
}
