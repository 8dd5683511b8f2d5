// Saving the results view's text: the file dialog starts beside the mapped file with a name
// made from it, and the text is written as UTF-8 with "\n" line ends, replacing the chosen
// file only once all of it is written.
#pragma once

#include <QString>

class QWidget;
class ViewText;

// The name the save dialog offers for the map of `mappedPath`: "alice-pub.gpg" gives
// "alice-pub-map.txt" in the same folder; no mapped file gives "map.txt".
QString suggestedMapPath(const QString& mappedPath);

// Writes `text` to `path`; on failure returns false with the reason in `error`, and the file
// at `path` is as it was.
bool writeMapText(const QString& path, const ViewText& text, QString* error);
