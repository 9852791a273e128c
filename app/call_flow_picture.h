#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>

#include "app/call_flow_layout.h"

class QPainter;
class QPalette;
class QPrinter;

namespace linkscribe {

struct CallFlowColours {
    QColor background;
    QColor text;
    QColor lane;
    QColor arrow;
    QColor chosen;  // the chosen frame's row
    QColor problem;
    // On the screen, the palette's; in files and on paper, black on white.
    static CallFlowColours Of(const QPalette& palette);
    static CallFlowColours ForPaper();
};

// Draws layout; the row of chosenFrame (0: none) stands out.
void PaintCallFlow(QPainter& painter, const CallFlowLayout& layout, const CallFlowColours& colours,
                   std::int32_t chosenFrame = 0);

// The picture as an SVG or PNG file, written whole or not at all. Throw IoError.
void WriteCallFlowSvg(const CallFlowLayout& layout, const std::string& path);
void WriteCallFlowPng(const CallFlowLayout& layout, const std::string& path);
// Prints the picture as one job (see PrintPicture).
void PrintCallFlow(QPrinter& printer, const CallFlowLayout& layout, const QString& jobTitle);

}  // namespace linkscribe
