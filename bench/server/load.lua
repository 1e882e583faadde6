-- wrk script: record loads of the users the save script stored.
package.path = (os.getenv("RUNNER_BENCH_DIR") or ".") .. "/?.lua;" .. package.path
local users = require("users")

setup = users.setup

local bodies, next_user
failed = 0

function init(args)
  local mine = users.slice(users.load(), bench_index, bench_count)
  bodies = {}
  for i, user in ipairs(mine) do bodies[i] = "uid=" .. user.uid end
  next_user = 0
end

function request()
  next_user = next_user % #bodies + 1
  return wrk.format("POST", "/runner/load.php",
    { ["Content-Type"] = "application/x-www-form-urlencoded" }, bodies[next_user])
end

function response(status, headers, body)
  if status ~= 200 or not body:find('"err":0', 1, true) then failed = failed + 1 end
end

function done(summary, latency, requests)
  users.report()
end
