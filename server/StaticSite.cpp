/*
 * Loads a folder into a map from request path to content once, then answers each request from that
 * map alone. The constructor works in two passes: it first reads every regular file, holding
 * compressed siblings aside, then attaches each sibling to its original. Serve looks the path up,
 * lets Pick choose an encoding from the request's Accept-Encoding, derives the tag for that
 * encoding, and replies with either a bare 304 or the matching bytes. FirstVisitBytes makes the
 * same choice through Pick, so its total follows what Serve would send.
 */
#include "server/StaticSite.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace runner::server {
namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// FNV-1a, 64 bits: an ETag only has to change when the content does.
std::string ContentTag(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte above 0x7F would be sign-extended and flip
        // the upper bits of the hash too.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    // The quotes are part of the tag, as HTTP requires. The size follows in hexadecimal, so a
    // 26-byte file's tag ends in -1a.
    return fmt::format("\"{:016x}-{:x}\"", h, bytes.size());
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Whether an Accept-Encoding list names `coding` with a q-value above zero.
bool Accepts(std::string_view header, std::string_view coding) {
    // The first entry naming the coding decides. With "gzip;q=0, br", asking for gzip stops at the
    // first item and gives false; asking for br skips it, trims " br" and gives true.
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(',', at);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(at, end - at);
        at = end + 1;
        const std::size_t semi = item.find(';');
        std::string_view name = item.substr(0, semi);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name.size() != coding.size() ||
            !std::equal(name.begin(), name.end(), coding.begin(), [](char a, char b) {
                // Only the header's side is lowercased, so callers must pass `coding` in
                // lowercase.
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            continue;
        if (semi == std::string_view::npos) return true;
        std::string_view params = item.substr(semi + 1);
        const std::size_t q = params.find("q=");
        if (q == std::string_view::npos) return true;
        // q=0 (or 0.0, 0.000) refuses the coding.
        return std::strtod(std::string(params.substr(q + 2)).c_str(), nullptr) > 0.0;
    }
    return false;
}

}  // namespace

StaticSite::StaticSite(const std::string& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw std::runtime_error("--web-root " + root + " is not a folder");
    // Held back until the walk ends, because directory order is unspecified and X.br may turn up
    // before X.
    std::unordered_map<std::string, std::string> encoded;  // "X.br" / "X.gz" by request path
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // Keys take the form of request paths: a leading slash and forward slashes on every
        // platform, so js/a.js under the root becomes "/js/a.js".
        std::string path = "/" + fs::relative(it->path(), root, ec).generic_string();
        if (ec) break;
        if (EndsWith(path, ".br") || EndsWith(path, ".gz")) {
            encoded.emplace(std::move(path), ReadWhole(it->path()));
            continue;
        }
        File file;
        file.type = std::string(TypeOf(path));
        file.raw = ReadWhole(it->path());
        file.etag = ContentTag(file.raw);
        files_.emplace(std::move(path), std::move(file));
    }
    if (ec) throw std::runtime_error("cannot read the folder " + root + ": " + ec.message());
    for (auto& [path, bytes] : encoded) {
        // Both suffixes are three characters long, so "/index.js.br" gives "/index.js".
        const std::string base = path.substr(0, path.size() - 3);
        auto it = files_.find(base);
        if (it == files_.end()) continue;  // a compressed file with no original is not served
        (EndsWith(path, ".br") ? it->second.brotli : it->second.gzip) = std::move(bytes);
    }
    // Find turns "/" into this key, so the check guarantees that the root path has an answer.
    if (!files_.contains("/index.html")) throw std::runtime_error("--web-root " + root + " has no index.html");
}

std::string_view StaticSite::TypeOf(std::string_view path) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webmanifest", "application/manifest+json"},
    };
    // The comparison is case-sensitive: "/A.PNG" matches no entry and gets the fallback type.
    for (const auto& [suffix, type] : kTypes)
        if (EndsWith(path, suffix)) return type;
    return "application/octet-stream";
}

const StaticSite::File* StaticSite::Find(std::string_view path) const {
    // The match is exact, with no decoding or normalising of the path. The map is keyed by
    // std::string, hence the copy.
    const auto it = files_.find(std::string(path == "/" ? std::string_view("/index.html") : path));
    return it == files_.end() ? nullptr : &it->second;
}

bool StaticSite::Has(std::string_view path) const {
    return Find(path) != nullptr;
}

std::string_view StaticSite::Pick(const File& file, std::string_view acceptEncoding) {
    // Empty bytes stand for "no such variant", so an empty .br file counts as absent.
    if (!file.brotli.empty() && Accepts(acceptEncoding, "br")) return "br";
    if (!file.gzip.empty() && Accepts(acceptEncoding, "gzip")) return "gzip";
    return "";
}

std::optional<HttpResponse> StaticSite::Serve(const HttpRequest& request) const {
    const File* file = Find(request.path);
    if (!file) return std::nullopt;
    HttpResponse response;
    response.headers.push_back({"Cache-Control", "no-cache"});
    response.headers.push_back({"Vary", "Accept-Encoding"});
    response.headers.push_back({"X-Content-Type-Options", "nosniff"});
    const std::string_view encoding = Pick(*file, request.Value("Accept-Encoding"));
    // One tag per encoding of the content, as the bytes sent differ.
    const std::string etag = encoding.empty() ? file->etag
                                              : file->etag.substr(0, file->etag.size() - 1) + "-" +
                                                    std::string(encoding) + "\"";
    // For brotli the closing quote is cut and put back after the suffix: a tag ending in -1a"
    // becomes one ending in -1a-br". This header is added before the 304 check so that both kinds
    // of reply carry it.
    response.headers.push_back({"ETag", etag});
    const std::string ifNoneMatch = request.Value("If-None-Match");
    // The substring search also finds the tag in a list or behind a W/ prefix. Because the closing
    // quote is part of it, the plain tag does not match inside its -br or -gzip form.
    if (!ifNoneMatch.empty() && (ifNoneMatch == etag || ifNoneMatch.find(etag) != std::string::npos)) {
        response.status = 304;
        return response;
    }
    response.contentType = file->type;
    if (encoding == "br") {
        response.headers.push_back({"Content-Encoding", "br"});
        response.body = file->brotli;
    } else if (encoding == "gzip") {
        response.headers.push_back({"Content-Encoding", "gzip"});
        response.body = file->gzip;
    } else {
        response.body = file->raw;
    }
    return response;
}

std::size_t StaticSite::FirstVisitBytes(std::string_view acceptEncoding) const {
    std::size_t total = 0;
    for (const char* path : {"/index.html", "/index.js", "/index.wasm", "/index.data"}) {
        const File* file = Find(path);
        // A site lacking one of these files still gets a total; the missing one adds nothing.
        if (!file) continue;
        const std::string_view encoding = Pick(*file, acceptEncoding);
        total += encoding == "br" ? file->brotli.size() : encoding == "gzip" ? file->gzip.size() : file->raw.size();
    }
    return total;
}

}  // namespace runner::server
