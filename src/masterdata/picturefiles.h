#pragma once
#include <QString>

// The working files of the photo dialogs, in the program's temporary folder
// (each overwritten when next used, removed when the program ends).
namespace PictureFiles {
QString photo();    // fq.jpg: the last snapshot, later the edited picture
QString framed();   // fq.bmp: the framed region of the last snapshot
QString cropped();  // jq.bmp: the cut-out region in the editing dialog
QString prepared(); // fq88.jpg: a chosen picture file as the goods editor stores it
} // namespace PictureFiles
