#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// One decoded frame as the decoder leaves it: a luma plane and two chroma planes, which may be
// subsampled either way.
struct Yuvbild {
    const uint8_t* y = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    int bredd = 0, hojd = 0;           // the picture shown, a part of the luma plane
    int radlangd = 0, planhojd = 0;    // the luma plane: bytes a row, rows
    int kromaBredd = 0, kromaHojd = 0; // the chroma planes, whose rows are kromaBredd bytes
};

// BT.601 in studio range, as the films are made, to RGB32 pictures: at the frame's own size sample
// by sample, at any other by the nearest sample. Keeps its buffers and the column map of the last
// size, so a film costs no allocation a frame.
class Yuvomvandlare {
public:
    // Converts f into bild at mal (the frame's own size when empty); bild's memory is used again when
    // it already has that size and format and is not shared. False when there is nothing to convert.
    bool omvandla(const Yuvbild& f, QImage& bild, QSize mal = {});

private:
    std::vector<int> kolumner_, kromakolumner_;
    std::vector<int> radR_, radG_, radB_; // a row's chroma terms, one a picture
    QSize kartlagd_, kartkalla_;
    int kartkroma_ = 0;
};
