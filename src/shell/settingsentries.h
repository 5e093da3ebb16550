#pragma once

#include <QString>

// The stored forms of the speed-bar and component-bar entries: "sbPrint,35,28" and
// "Controls,TQRLabel".

// first := the text of s before its first comma (all of s when there is none); s := the text
// after that comma ("" when there is none).
void SplitFirstItem(QString& s, QString& first);
// Splits "name,x,y": s becomes the name; x and y are the values of their leading digits after
// any blanks (0 for an item without digits).
void ParseButtonEntry(QString& s, int& x, int& y);
// The value of the leading digits of `text` after blanks, with an optional sign; 0 without
// digits, capped at the range of int.
int LeadingNumber(const QString& text);
