-- SPDX-License-Identifier: LicenseRef-Proprietary
-- The switch's CPU tag for Wireshark and tshark: the 8 bytes after the MAC
-- addresses of a frame on the CPU link (EtherType 0x8899, protocol 0x04),
-- with the port it names, then the frame's own EtherType and what follows.
--
--   tshark -X lua_script:/usr/share/swctl/wireshark/rtl8363nb-cputag.lua -r CAPTURE
--   (Wireshark: copy it into the personal Lua plugins folder)
--
-- Which way a tag goes decides what byte 7 means: from the switch to the
-- host it names the chip port the frame came in on; from the host to the
-- switch, the destination ports (when byte 6 bit 7 says one is given). A
-- capture of swctl --sim says the way by its interface: rx-hook and the cpu
-- port's outbound frames go to the host, tx-hook and the cpu port's inbound
-- frames to the switch; in any other capture a tag with byte 6 bit 7 goes to
-- the switch. The ports are named as swap_port maps them (the preference,
-- default 0: PC chip port 1, LAN chip port 3).
--
-- Fields: rtl8363nb_cputag.protocol, .reserved, .dest_given, .port (the
-- ingress chip port), .dest (the destination mask), .role (pc, lan, both,
-- none, or "chip port N"), .direction ("to the host", "to the switch"),
-- .ethertype (the frame's own).

local cputag = Proto("rtl8363nb_cputag", "Switch CPU tag")
local f = cputag.fields
f.protocol = ProtoField.uint8("rtl8363nb_cputag.protocol", "Protocol", base.HEX)
f.reserved = ProtoField.bytes("rtl8363nb_cputag.reserved", "Tag bytes 3-5")
f.dest_given = ProtoField.bool("rtl8363nb_cputag.dest_given", "Destination given", 8, nil, 0x80)
f.port = ProtoField.uint8("rtl8363nb_cputag.port", "Ingress chip port", base.DEC, nil, 0x0f)
f.dest = ProtoField.uint8("rtl8363nb_cputag.dest", "Destination chip port mask", base.HEX, nil, 0x0f)
f.role = ProtoField.string("rtl8363nb_cputag.role", "Port")
f.direction = ProtoField.string("rtl8363nb_cputag.direction", "Direction")
f.ethertype = ProtoField.uint16("rtl8363nb_cputag.ethertype", "EtherType", base.HEX)

cputag.prefs.swap_port = Pref.uint("swap_port", 0,
	"The host Ethernet driver's swap_port: 0 for PC chip port 1 and LAN chip port 3, 1 for the two swapped")

local interface_name = Field.new("frame.interface_name")
local packet_direction = Field.new("frame.packet_flags_direction")
local ethertypes = DissectorTable.get("ethertype")
local data = Dissector.get("data")

-- The role of chip port `n` under the preference's swap_port.
local function role_of(n)
	local pc, lan = 1, 3
	if cputag.prefs.swap_port == 1 then
		pc, lan = 3, 1
	end
	if n == pc then
		return "pc"
	elseif n == lan then
		return "lan"
	end
	return "chip port " .. n
end

-- The front ports of a destination mask.
local function roles_of_mask(mask)
	local names = {}
	for n = 0, 3 do
		if bit.band(mask, bit.lshift(1, n)) ~= 0 then
			names[#names + 1] = role_of(n)
		end
	end
	if #names == 0 then
		return "none"
	end
	return table.concat(names, ",")
end

-- True for a tag the host sends to the switch.
local function to_switch(byte6)
	local ifc = interface_name()
	local dir = packet_direction()
	if ifc then
		local name = ifc.value
		if name == "tx-hook" then
			return true
		elseif name == "rx-hook" then
			return false
		elseif name == "cpu" and dir then
			return bit.band(dir.value, 3) == 1 -- inbound on the CPU port
		end
	end
	return bit.band(byte6, 0x80) ~= 0
end

-- The buffer starts at tag byte 2: the EtherType 0x8899 was Ethernet's.
function cputag.dissector(tvb, pinfo, tree)
	if tvb:len() < 8 or tvb(0, 1):uint() ~= 0x04 then
		return 0
	end
	local byte6, byte7 = tvb(4, 1):uint(), tvb(5, 1):uint()
	local inner = tvb(6, 2):uint()
	local t = tree:add(cputag, tvb(0, 8))
	t:add(f.protocol, tvb(0, 1))
	t:add(f.reserved, tvb(1, 3))
	local summary
	if to_switch(byte6) then
		t:add(f.direction, "to the switch")
		t:add(f.dest_given, tvb(4, 1))
		if bit.band(byte6, 0x80) ~= 0 then
			local mask = bit.band(byte7, 0x0f)
			local roles = roles_of_mask(mask)
			t:add(f.dest, tvb(5, 1))
			t:add(f.role, roles)
			summary = "to " .. roles
		else
			t:add(f.role, "none")
			summary = "no destination: the switch forwards it"
		end
	else
		local port = bit.band(byte7, 0x0f)
		local role = role_of(port)
		t:add(f.direction, "to the host")
		t:add(f.port, tvb(5, 1))
		t:add(f.role, role)
		summary = "from " .. role .. " (chip port " .. port .. ")"
	end
	t:append_text(", " .. summary)
	t:add(f.ethertype, tvb(6, 2))
	if tvb:len() > 8 then
		local rest = tvb(8):tvb()
		if ethertypes:try(inner, rest, pinfo, tree) == 0 then
			data:call(rest, pinfo, tree)
		end
	end
	-- After the frame's own protocol has written its summary.
	pinfo.cols.info:append(" [CPU tag " .. summary .. "]")
	return tvb:len()
end

-- In place of any other dissector of EtherType 0x8899.
ethertypes:add(0x8899, cputag)
