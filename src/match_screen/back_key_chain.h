#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace bivo {

// The back key's way through the match screen: the things that can be open, topmost first. Each
// link closes its thing and eats the key when it is open; the first that eats it ends the walk.
class BivoBackKeyChain {
public:
    // Closes what this link stands for and returns true when it is open; false otherwise.
    using Link = std::function<bool()>;

    // Appended below the links added before it.
    void Add(Link link) { links_.push_back(std::move(link)); }
    // One press of the back key; false when no link ate it.
    bool Handle() const {
        for (const Link& link : links_) {
            if (link()) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Link> links_;
};

}  // namespace bivo
