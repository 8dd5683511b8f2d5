// The results view's font holder: builds the view's font from a face and a size in points and
// owns it until it is deleted or replaced.
#pragma once

#include <cstdint>
#include <optional>

#include <QFont>

// Error codes of the holder.
constexpr uint32_t FH_INVALID_HANDLE = 6; // delete without a font
constexpr uint32_t FH_BAD_LENGTH = 24;    // a face name of 32 characters or more

class CQORFontHolder {
  public:
    static constexpr int DOTS_PER_INCH = 96; // fixed, not the screen's
    static constexpr int FACE_SIZE = 32;     // face name and terminator

    // The character height in pixels for a size in points, rounded to the nearest pixel.
    static int pixelHeight(int points) { return (points * DOTS_PER_INCH + 36) / 72; }

    // Builds a normal-weight, fixed-pitch font of `face` and holds it; returns it, or nothing
    // with lastError set. A face this machine lacks is stood in for by installed faces that look
    // alike, chosen in a fixed order (Liberation Mono for "Courier New", Liberation Sans for
    // "arial" and "Microsoft Sans Serif").
    const QFont* createFont(const char* face, int points);
    bool deleteFont();

    bool holdsFont() const { return font_.has_value(); }
    const QFont* font() const { return font_ ? &*font_ : nullptr; }
    uint32_t lastError() const { return lastError_; }

  private:
    std::optional<QFont> font_;
    uint32_t lastError_ = 0;
};
