-- The portal's front's own actions (front.cfg loads this file).

-- A refused log-on's pause: the portal answers at once and names the pause
-- in X-Portal-Pause (milliseconds); the answer is held here that long, so
-- the pause keeps none of the server's places. The header never reaches
-- the client.
core.register_action("portal_pause", { "http-res" }, function(txn)
  local named = txn.http:res_get_headers()["x-portal-pause"]
  if named == nil then return end
  txn.http:res_del_header("X-Portal-Pause")
  local ms = tonumber(named[0])
  -- Ten seconds at most: the longest pause with the longest wait for a turn.
  if ms ~= nil and ms > 0 then core.msleep(math.floor(math.min(ms, 10000))) end
end)

-- An address's turn: while it has its share of requests in the server's
-- places (the table in_service counts them), its next request waits here,
-- up to the given seconds; one still without a turn then is answered 503.
core.register_action("portal_turn", { "http-req" }, function(txn, share, seconds)
  local most = tonumber(share)
  local table = core.backends["in_service"].stktable
  local from = txn.f:src()
  local waited = 0
  while true do
    local held = table:lookup(from)
    if held == nil or (held["conn_cur"] or 0) < most then return end
    if waited >= tonumber(seconds) * 1000 then
      txn:set_var("txn.no_turn", true)
      return
    end
    core.msleep(20)
    waited = waited + 20
  end
end, 2)

-- A request whose body is over the portal's limit: the body is read to its
-- end (for 30 seconds at most) and dropped, then 413 is answered, so a
-- client that sends its whole body before it reads (a browser's form) reads
-- the answer instead of a connection reset half way through its body.
core.register_service("portal_too_large", "http", function(applet)
  local began = core.now().sec
  while core.now().sec - began < 30 do
    local part = applet:receive(65536)
    if part == nil or part == "" then break end
  end
  local text = "Request Too Large"
  applet:set_status(413)
  applet:add_header("content-type", "text/plain; charset=utf-8")
  applet:add_header("content-length", tostring(#text))
  applet:add_header("connection", "close")
  applet:start_response()
  applet:send(text)
end)
