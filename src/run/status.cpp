#include "run/records.h"

const char* statusName(int32_t status) {
    switch (status) {
    case OK:
        return "OK";
    case IO_EOF:
        return "IO_EOF";
    case IO_ERROR:
        return "IO_ERROR";
    case IO_DATA_ERROR:
        return "IO_DATA_ERROR";
    case END_OF_MESSAGE:
        return "END_OF_MESSAGE";
    default:
        return "???";
    }
}
