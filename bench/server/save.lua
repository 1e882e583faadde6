-- wrk script: signed saves of player records, each user's counter rising by
-- one per save, so every save is applied (and durably committed).
package.path = (os.getenv("RUNNER_BENCH_DIR") or ".") .. "/?.lua;" .. package.path
local users = require("users")

setup = users.setup

local mine, counters, next_user
failed = 0

-- A new player's record as the game writes it, with %d for the counter.
local record = '{"checkID":%d,"totalGold":1520,"totalDiamond":35,"totalBrick":12,"highestScore":48210,' ..
  '"scoreCoefficient":15,"goldCoefficient":10,"monthCardBuyTime":[],"monthCardReceiveTime":[],' ..
  '"totalSkillClip":[3,0,1,0,2],"totalPetClip":[0,4],"totalPropsCount":[1,2,0,1],' ..
  '"funBuildingCurLevel":[1,1,0,0,5],"foodBuildingCurLevel":[1],' ..
  '"curEquipData":[{"equipID":100,"curSkillLevel":2,"curSuitLevel":1,"unlock":true,"isEquip":true},' ..
  '{"equipID":200,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},' ..
  '{"equipID":300,"curSkillLevel":1,"curSuitLevel":0,"unlock":true,"isEquip":true},' ..
  '{"equipID":400,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},' ..
  '{"equipID":500,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true},' ..
  '{"equipID":600,"curSkillLevel":0,"curSuitLevel":0,"unlock":true,"isEquip":true}],' ..
  '"curPetData":[{"id":1,"unlock":true,"curSkillLevelList":[1,0,0,0,0]}]}'

local function urlencode(text)
  return (text:gsub("[^%w%-%._~]", function(c) return string.format("%%%02X", string.byte(c)) end))
end

-- The record encoded once, split around its counter, so that request() only
-- joins strings: cheap, and with a gsub and a format per request wrk's
-- LuaJIT aborted now and then ("PANIC: unprotected error") under load.
local encoded = urlencode(record)
local counter_at = encoded:find("%25d", 1, true)
local record_head = encoded:sub(1, counter_at - 1)
local record_tail = encoded:sub(counter_at + 4)

function init(args)
  mine = users.slice(users.load(), bench_index, bench_count)
  counters = {}
  -- The driver makes new users for every run, so counters start at 1.
  for i = 1, #mine do counters[i] = 0 end
  next_user = 0
end

function request()
  next_user = next_user % #mine + 1
  local user = mine[next_user]
  local counter = counters[next_user] + 1
  counters[next_user] = counter
  -- User ids and signatures are letters and digits: nothing to encode.
  local body = "uid=" .. user.uid .. "&pwd=" .. user.pwd .. "&data=" .. record_head .. counter .. record_tail
  return wrk.format("POST", "/runner/save.php",
    { ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end

function response(status, headers, body)
  if status ~= 200 or not body:find('"err":0', 1, true) then failed = failed + 1 end
end

function done(summary, latency, requests)
  users.report()
end
