/*
 * Builds the full paths of the photo dialogs' four working files by appending a fixed file name to
 * the application's temporary folder.
 */
#include "masterdata/picturefiles.h"
#include "platform/apppaths.h"

QString PictureFiles::photo() { return AppPaths::tempDir() + QStringLiteral("fq.jpg"); }
QString PictureFiles::framed() { return AppPaths::tempDir() + QStringLiteral("fq.bmp"); }
QString PictureFiles::cropped() { return AppPaths::tempDir() + QStringLiteral("jq.bmp"); }
QString PictureFiles::prepared() { return AppPaths::tempDir() + QStringLiteral("fq88.jpg"); }
