#include "run/dump_data.h"
#include "run/text_format.h"

#include <cstdarg>
#include <cstring>

void CQORDumpData::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = formatText(textBuffer, sizeof textBuffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    size_t len = static_cast<size_t>(n);
    if (len >= sizeof textBuffer) {
        // Cut to the buffer; a text that ended a line still ends it, so that the next
        // line never runs into this one.
        len = sizeof textBuffer - 1;
        size_t flen = strlen(format);
        if (flen > 0 && format[flen - 1] == '\n')
            textBuffer[len - 1] = '\n';
    }
    // The selection is always appendRange: the text lands at the end, nothing is replaced.
    resultsView.append(textBuffer, len);
}
