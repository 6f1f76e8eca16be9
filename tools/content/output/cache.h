#pragma once

#include "plan.h"

/// The products of all jobs together. A job runs only when the folder `cache` has no product of its fingerprint and
/// of this `toolVersion`; products that no job asks for any more are removed from it.
Product RunJobs(const std::vector<Job>& jobs, const std::filesystem::path& cache, const std::string& toolVersion);
