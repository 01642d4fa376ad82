#pragma once

#include "platform/scene/node_template.h"

namespace bivo {

// The templates the match screen copies for every square and header.
// A square without tree: background, tent and error balloon layers.
NodeTemplate BuildPlaySquareTemplate();
// A tree square: background, tree, link arrow and error balloon layers.
NodeTemplate BuildTreeSquareTemplate();
// A row or column header: the tents count and the small sequence label.
NodeTemplate BuildHeaderTemplate();
// The small star that replaces a tent when the board is solved.
NodeTemplate BuildSmallStarTemplate();

}  // namespace bivo
