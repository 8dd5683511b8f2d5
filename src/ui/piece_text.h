// The results view's characters, held in pieces of some sixteen thousand. A piece whose
// characters are all below U+0100 is held one octet per character (Latin-1), as nearly every
// piece of a map is; any other piece is held as UTF-8, and only a piece with a lone surrogate
// (which UTF-8 cannot carry) as UTF-16. So a character beyond Latin-1 costs the piece it
// stands in, not the whole text, and the text takes no more octets than its UTF-8.
//
// Positions count UTF-16 code units. A UTF-8 piece is widened to UTF-16 when it is read; the
// last piece widened is kept, so that reading it character by character widens it once.
#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringView>

class PieceText {
  public:
    static constexpr qsizetype PIECE_SIZE = qsizetype{1} << 14;

    // Appending fills a piece to `pieceSize` characters before it starts the next; an edit
    // may grow a piece to twice that before it is cut in two.
    explicit PieceText(qsizetype pieceSize = PIECE_SIZE) : pieceSize_(pieceSize) {}

    qsizetype length() const { return length_; }
    QChar at(qsizetype pos) const;
    QString mid(qsizetype from, qsizetype to) const;
    // [from, to) in UTF-8.
    QByteArray utf8(qsizetype from, qsizetype to) const;
    // Every character is below U+0100, held in one octet.
    bool isLatin1() const;

    void insert(qsizetype pos, QStringView s);
    // Appends `n` octets of ASCII as they are, without converting them.
    void appendAscii(const char* bytes, qsizetype n);
    void remove(qsizetype from, qsizetype to);
    void clear();

    // The first match of `needle` starting at or after `from`, or -1.
    qsizetype findForward(QStringView needle, qsizetype from, Qt::CaseSensitivity cs) const;
    // The last match of `needle` that ends at or before `to`, or -1.
    qsizetype findBackward(QStringView needle, qsizetype to, Qt::CaseSensitivity cs) const;

    // The memory held: the pieces with their spare capacity, and the widened piece.
    qint64 heldBytes() const;
    // Gives back spare capacity and the widened piece.
    void squeeze();

  private:
    enum class Held : uint8_t { Latin1, Utf8, Utf16 };
    struct Piece {
        qsizetype start = 0; // the position of its first character
        qsizetype size = 0;  // in UTF-16 code units
        Held held = Held::Latin1;
        QByteArray octets; // Latin-1 or UTF-8
        QString wide;      // UTF-16
    };

    // The piece holding `pos` (0 <= pos < length()).
    size_t pieceAt(qsizetype pos) const;
    // The piece's characters as UTF-16 (the kept one for a UTF-8 piece).
    QStringView widened(size_t i) const;
    // Holds `s` in the piece, in the narrowest form that keeps it exactly.
    static void hold(Piece& p, QStringView s);
    // Appends `s` to the last piece and to new ones as each fills.
    void appendText(QStringView s);
    void startPiece();
    // Cuts a piece grown past twice the piece size into pieces of that size.
    void cut(size_t i);
    // Keeps a surrogate pair in one piece (so that each piece converts exactly on its own): a
    // pair that edits brought together across the border before piece `i` moves into the
    // piece before it.
    void mendBorder(size_t i);
    // The starts of the pieces from `i` on, after a piece before them changed size.
    void renumber(size_t i);
    // `search` run on the piece's characters as they are held: Latin-1 or UTF-16.
    template <class Search> qsizetype searchPiece(size_t i, Search search) const;
    void forgetWidened() const { widenedPiece_ = SIZE_MAX; }

    qsizetype pieceSize_;
    std::vector<Piece> pieces_;
    qsizetype length_ = 0;
    mutable size_t lastPiece_ = 0; // where the last lookup ended: reads come in runs
    mutable size_t widenedPiece_ = SIZE_MAX;
    mutable QString widened_;
};
