// SPDX-License-Identifier: MIT
#pragma once
// The one reader and the one writer of every picture type that has a decoder and a
// file layout (BMP, TGA and the rest); the row of the type says what differs.
namespace zv {

struct ImageFormat;
struct Session;

// Reads currentName with the type's decoder: "Loading <name>", the header cells and
// fields, then the picture with a progress figure per row, or the refusal and its key
// wait. False when refused; the store then holds no new picture.
bool LoadPicture(Session& s, const ImageFormat& format);

// Writes the store as <base>.<extension> beside currentName in the type's layout:
// "Saving <name>", the header, the rows with a progress figure after each, then what
// follows them. The header cells 1 to headerCells keep the header written. The file
// services build the file beside the target and put it in place only when it is
// complete, so a failure leaves any old file whole.
void SavePicture(Session& s, const ImageFormat& format);

struct PngEnlarging;
// As SavePicture for a PNG, its rows enlarged as they are written (image/codecs/
// png_format.h); the store keeps its picture as it is.
void SaveEnlargedPng(Session& s, const PngEnlarging& e);

}  // namespace zv
