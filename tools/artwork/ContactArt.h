#pragma once

class ArtOutput;

// Pictures of the contact dialog, named after its components: the maker's logo with a tagline
// per language (imgEN ... imgRU, 220 x 56), the 28 x 28 icons for telephone, web site and
// e-mail, and the 40 x 40 icons of four generic social networks.
class ContactArt {
public:
    static void writeAll(ArtOutput &out);
};
