-- Shared by the save and load scripts: the users a benchmark run plays, read
-- from the file the driver wrote (RUNNER_BENCH_USERS: one "uid pwd" per line),
-- and an even split of them between wrk's threads, so that no two threads
-- save the same user's record with interleaved counters.
local users = {}

function users.load()
  local path = os.getenv("RUNNER_BENCH_USERS")
  assert(path, "RUNNER_BENCH_USERS must name the users file")
  local list = {}
  for line in io.lines(path) do
    local uid, pwd = line:match("^(%S+)%s+(%S+)$")
    if uid then list[#list + 1] = { uid = uid, pwd = pwd } end
  end
  assert(#list > 0, "no users in " .. path)
  return list
end

-- Gives every wrk thread its number, counts threads and keeps them for done().
local threads = {}
function users.setup(thread)
  thread:set("bench_index", #threads)
  threads[#threads + 1] = thread
  for _, t in ipairs(threads) do t:set("bench_count", #threads) end
end

-- Prints replies whose envelope was not err 0, summed over the threads.
function users.report()
  local failed = 0
  for _, t in ipairs(threads) do failed = failed + (t:get("failed") or 0) end
  io.write(string.format("replies not err 0: %d\n", failed))
end

-- The users of thread `index` among `count` threads.
function users.slice(list, index, count)
  local mine = {}
  for i = index + 1, #list, count do mine[#mine + 1] = list[i] end
  if #mine == 0 then mine[1] = list[(index % #list) + 1] end
  return mine
end

return users
