// Draws every picture and synthesises every sound of the game into an asset folder.
//   lumorra_assetgen <asset-dir>
//   lumorra_assetgen --sheet <file.png> [--scale S] [--only I,J,...] [--four-colours]
//                    [--large-corners]
//     contact sheet of the cards, or a strip of the listed ones (0 back, 53 pile marker),
//     with the faces of the classic deck or of the style the flags choose
//   lumorra_assetgen --gallery <file.png>   the other pictures on the felt
//   lumorra_assetgen --icons <dir>          the app icons (icon-192.png, icon-512.png,
//                                           icon-maskable-512.png)
//   lumorra_assetgen --web-copy <assets> <dir>  the asset folder with every PNG compressed
//   lumorra_assetgen --hicolor <dir>        the desktop icon theme's sizes, 16 to 512 px:
//                                           <dir>/<N>x<N>/apps/org.lumorra.Lumorra.png
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/AppIcon.h"
#include "tools/assetgen/Cards.h"
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Mascot.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/Sounds.h"
#include "tools/assetgen/WebAssets.h"

using namespace assetgen;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: lumorra_assetgen <asset-dir>\n"
                 "       lumorra_assetgen --sheet <file.png> [--scale S] [--only I,J,...]\n"
                 "                        [--four-colours] [--large-corners]\n"
                 "       lumorra_assetgen --gallery <file.png>\n"
                 "       lumorra_assetgen --icons <dir>\n"
                 "       lumorra_assetgen --web-copy <asset-dir> <dir>\n"
                 "       lumorra_assetgen --hicolor <dir>\n");
    return 2;
}

// Stops at the first file that cannot be written: the folder is then unusable anyway.
bool writeAll(const std::string& dir) {
    // Each picture once: a four-ink spade or heart is the two-ink one (faceFolder).
    for (const FaceStyle& style : kFaceStyles) {
        for (int i = 1; i <= 52; ++i) {
            const bool own = faceFolder(style, i) != faceFolder({Inks::Two, style.largeCorners}, i);
            if ((style.inks == Inks::Two || own) &&
                !writePng(drawCardFace(i, style),
                          dir + "/" + faceFolder(style, i) + "/poker" + std::to_string(i) + ".png"))
                return false;
        }
    }
    const char* icons[] = {"iconBich", "iconTep", "iconRo", "iconCo"};
    for (int suit = 1; suit <= 4; ++suit)
        if (!writePng(drawSuitParticle(suit), dir + "/particles/" + icons[suit - 1] + ".png"))
            return false;
    for (const std::string& name : effectNames())
        if (!writeMp3(synthesiseEffect(name), dir + "/sounds/" + name + ".mp3")) return false;
    return writePng(drawCardBack(), dir + "/cards_new/poker0.png") &&
           writePng(drawPileMarker(), dir + "/cards_new/pokerEat.png") &&
           writePng(drawTableBackground(), dir + "/load_background.png") &&
           writePng(drawWinBanner(), dir + "/game_win.png") &&
           writePng(drawPanel(), dir + "/res_chat_text.png") &&
           writePng(drawFigurePanel(), dir + "/stats_panel.png") &&
           writePng(drawQuestionPlate(), dir + "/stats_question.png") &&
           writePng(drawVeil(), dir + "/stats_veil.png") &&
           writePng(drawFireworkFlash(), dir + "/spine/tet_ef5.png") &&
           writePng(drawStar(), dir + "/spine/res_stars10.png") &&
           // The desktop window's own icon (title bar, task bar), the one the menu shows.
           writePng(drawAppIcon(128), dir + "/window_icon.png") &&
           writeMascot(dir + "/spine/orvint");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string first = argv[1];
    if (first == "--gallery") return argc >= 3 && writeGallery(argv[2]) ? 0 : 1;
    if (first == "--icons") {
        if (argc < 3) return usage();
        const std::string dir = argv[2];
        const bool ok =
            writeCompressedPng(assetgen::drawAppIcon(192), dir + "/icon-192.png") &&
            writeCompressedPng(assetgen::drawAppIcon(512), dir + "/icon-512.png") &&
            writeCompressedPng(assetgen::drawAppIcon(512, true), dir + "/icon-maskable-512.png");
        return ok ? 0 : 1;
    }
    if (first == "--web-copy") {
        if (argc < 4) return usage();
        return writeWebAssets(argv[2], argv[3]) ? 0 : 1;
    }
    if (first == "--hicolor") {
        if (argc < 3) return usage();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const std::string n = std::to_string(size);
            if (!writePng(assetgen::drawAppIcon(size), std::string(argv[2]) + "/" + n + "x" + n +
                                                           "/apps/org.lumorra.Lumorra.png"))
                return 1;
        }
        return 0;
    }
    if (first == "--sheet") {
        if (argc < 3) return usage();
        double scale = 1.0;
        std::vector<int> only;
        FaceStyle style;
        for (int i = 3; i < argc; ++i) {
            const std::string opt = argv[i];
            const bool hasValue = i + 1 < argc;
            if (opt == "--four-colours") {
                style.inks = Inks::Four;
            } else if (opt == "--large-corners") {
                style.largeCorners = true;
            } else if (opt == "--scale" && hasValue) {
                scale = std::atof(argv[++i]);
            } else if (opt == "--only" && hasValue) {
                std::stringstream list(argv[++i]);
                for (std::string item; std::getline(list, item, ',');)
                    only.push_back(std::atoi(item.c_str()));
            } else {
                return usage();
            }
        }
        if (!(scale > 0.05 && scale < 8)) return usage();
        const bool ok = only.empty() ? writeContactSheet(argv[2], scale, style)
                                     : writeCardStrip(argv[2], scale, only, style);
        return ok ? 0 : 1;
    }
    if (first.starts_with("-")) return usage();
    return writeAll(first) ? 0 : 1;
}
