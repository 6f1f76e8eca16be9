#pragma once

#include "sources.h"

#include <functional>
#include <vector>

/// What one job makes.
struct Product {
    Files files;
    std::string digest; ///< Lines that describe what network peers must have alike.
};

/// A piece of work that can run beside any other.
struct Job {
    std::string where;       ///< The source to blame for an error.
    std::string fingerprint; ///< All that the product depends on: equal fingerprints give equal products.
    std::function<Product()> make;
};

/// One line of a resource index.
struct IndexEntry {
    std::string where;
    std::string value; ///< "TYPE:path"
};

using Index = std::map<std::string, IndexEntry>;

/// All that the sources ask for. It refers to them, so they must outlive it.
struct Plan {
    std::vector<Job> jobs;
    Index index;
};

/// Hands every source to the planner of its kind.
Plan PlanContent(const Files& sources);

/// Adds a key. Throws when another source has defined it.
void DefineKey(Plan& plan, const std::string& key, const IndexEntry& entry);

/// Adds a line "key = TYPE:path" of the source `from`, in which "./" stands for that source's folder.
void DefineIndexLine(Plan& plan, std::string_view line, const std::string& from, const std::string& where);
