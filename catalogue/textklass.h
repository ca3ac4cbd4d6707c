#pragma once

// Placeholder until the catalogue lands.
class TTextKlass {
public:
    TTextKlass() = default;
};
