#pragma once

class ArtOutput;

// Pictures of the contact dialog, named after its components: the maker's logo with a tagline
// per language (imgEN ... imgRU, 220 x 56) and the 32 x 32 icons for telephone, web site,
// e-mail and four generic social networks.
class ContactArt {
public:
    static void writeAll(ArtOutput& out);
};
