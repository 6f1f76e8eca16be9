/*
 * Runs the jobs in parallel and keeps each product in a cache file named after a hash of the tool
 * version and the job's fingerprint. A job whose file can be read back is not run. Afterwards the
 * product files that no job used are deleted, and all products are joined into one in job order.
 */
#include "output/cache.h"

#include "parallel.h"

#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A stored product is the number of its files, its digest, and each file's path and bytes; a text follows its length.
std::string Stored(const Product& product) {
    // With the digest "ab" and one file "x" holding "hi", the whole reads "1 2:ab 1:x 2:hi". The
    // lengths let a text hold blanks, colons or any other bytes.
    const auto field = [](const std::string& text) { return " " + std::to_string(text.size()) + ":" + text; };
    std::string bytes = std::to_string(product.files.size()) + field(product.digest);
    for (const auto& [path, contents] : product.files)
        bytes += field(path) + field(contents);
    return bytes;
}

// Gives nothing for a file that is absent or cut short, and the job then runs again and replaces
// it.
std::optional<Product> Restored(const fs::path& file) {
    if (!fs::exists(file))
        return std::nullopt;
    const size_t fileSize = fs::file_size(file);
    std::istringstream in{ReadFile(file)};
    const auto field = [&] {
        size_t size = 0;
        (in >> size).ignore();
        // No text can be longer than its file, so a damaged length cannot ask for a huge
        // allocation.
        std::string text(std::min(size, fileSize), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        return text;
    };
    size_t count = 0;
    in >> count;
    Product product{.files = {}, .digest = field()};
    for (; in && count > 0; --count) {
        // Read in its own statement, because an assignment evaluates its right side first and
        // would take the contents for the path.
        const std::string path = field();
        product.files[path] = field();
    }
    return in ? std::optional{std::move(product)} : std::nullopt;
}

Product RunJob(const Job& job, const fs::path& file) {
    if (auto stored = Restored(file))
        return std::move(*stored);
    Product product = AtPlace(job.where, job.make);
    WriteFile(file, Stored(product));
    return product;
}

void RemoveAllBut(const fs::path& cache, const std::set<fs::path>& wanted) {
    for (const auto& entry : fs::directory_iterator{cache})
        if (entry.path().extension() == ".product" && !wanted.contains(entry.path()))
            fs::remove(entry.path());
}

} // namespace

Product RunJobs(const std::vector<Job>& jobs, const fs::path& cache, const std::string& toolVersion) {
    fs::create_directories(cache);
    // Sized beforehand, so that each parallel call writes only to its own slots.
    std::vector<fs::path> files(jobs.size());
    std::vector<Product> products(jobs.size());
    ForEachInParallel(jobs.size(), [&](size_t i) {
        files[i] = cache / (HashOf(toolVersion + jobs[i].fingerprint) + ".product");
        products[i] = RunJob(jobs[i], files[i]);
    });
    RemoveAllBut(cache, {files.begin(), files.end()});

    Product all;
    for (size_t i = 0; i < jobs.size(); ++i) {
        all.digest += products[i].digest;
        // Merging leaves behind the paths that are already in the joined product, so anything left
        // means that two jobs made the same file.
        all.files.merge(products[i].files);
        if (!products[i].files.empty())
            throw SourceError{jobs[i].where, "another source also makes '" + products[i].files.begin()->first + "'"};
    }
    return all;
}
