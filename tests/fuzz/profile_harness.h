#pragma once
// Runs one fuzz input against the profile functions and checks their promises.
//
// Input format (all of it binary; tests/fuzz/make_corpus.py writes the seeds):
//   input    := header file op*
//   header   := 2 bytes, little-endian: bits 0-14 the file's length n; bit 15 set: no file at all
//   file     := n bytes, the profile file's content (fewer when the input ends first)
//   op       := kind:1 byte, then
//                 kind even, a read:  text section, text key, text default, capacity:1 byte
//                 kind odd,  a write: text section, text key, text value
//   text     := head:1 byte, count = head & 0x7F; with head & 0x80 the text is count UTF-16 units of
//               2 bytes each, little-endian (any unit, lone surrogates included); otherwise count
//               bytes, each one character U+0000-U+00FF
//   capacity := byte c: c - 8 when c < 0xF8 (-8 to 239); 0xF8-0xFF pick INT_MIN, -1000, 125, 1000,
//               4096, 65536, 16777216, INT_MAX
// Whatever the input ends in the middle of is left out; at most kMaxOperations operations run.

#include <QByteArrayView>
#include <QString>

/// Runs the input on a file in directory (emptied first) and returns the first broken promise, or an
/// empty text when every promise held.
QString CheckProfileInput(QByteArrayView input, const QString& directory);
