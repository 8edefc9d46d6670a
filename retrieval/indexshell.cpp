// SPDX-License-Identifier: GPL-3.0-or-later
// The Index object's life (construction, destruction, its base path) for a tree whose
// search side (index.cpp) is not there yet; index.cpp takes this file's place.
#include "retrieval/index.h"

namespace tessaly {

struct Index::Loaded {};

Index::Index(std::string indexBase, IndexOptions options)
    : base_(std::move(indexBase)), options_(std::move(options)) {}

Index::~Index() = default;

const std::string& Index::base() const { return base_; }

}  // namespace tessaly
