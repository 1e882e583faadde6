-- wrk script: the server clock, the cheapest endpoint (HTTP overhead alone).
package.path = (os.getenv("RUNNER_BENCH_DIR") or ".") .. "/?.lua;" .. package.path
local users = require("users")

setup = users.setup
failed = 0

function request()
  return wrk.format("GET", "/runner/now.php")
end

function response(status, headers, body)
  if status ~= 200 or not body:match("^%d%d%d%d%-%d%d%-%d%d %d%d:%d%d:%d%d\n$") then failed = failed + 1 end
end

function done(summary, latency, requests)
  users.report()
end
