/*
 * Puts a copy of the template under this node; repeated calls add further copies.
 */
#include "race/TrackItem.h"

#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"

using namespace engine;

Node* TrackItem::Build() {
    if (!item) return nullptr;
    Node* n = Instantiate(item.Get(), GetNode());
    n->SetLocalPosition(offset);
    return n;
}
