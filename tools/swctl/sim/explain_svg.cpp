// SPDX-License-Identifier: LicenseRef-Proprietary
// swctl explain's matrix as an SVG picture.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "explain.h"
#include "explain_label.h"

namespace swctl
{

namespace
{

// Fill and outline of each port's boxes.
struct PortColour {
	const char *role, *fill, *stroke;
};
const PortColour kPortColours[] = {
    {"pc", "#dbe8f7", "#2f5f98"}, {"lan", "#dcefd6", "#3d7a2e"}, {"cpu", "#fbe6cc", "#a8621a"}};

const PortColour &colour_of(const std::string &role)
{
	for (const PortColour &c : kPortColours)
		if (role == c.role)
			return c;
	// A role outside the table, such as a "port" name with a number, takes the cpu colours.
	return kPortColours[2];
}

std::string esc(const std::string &s)
{
	// Going character by character escapes each input character once; the & of an entity already
	// written is not seen again.
	std::string o;
	for (char ch : s) {
		if (ch == '&')
			o += "&amp;";
		else if (ch == '<')
			o += "&lt;";
		else if (ch == '>')
			o += "&gt;";
		else if (ch == '"')
			o += "&quot;";
		else
			o += ch;
	}
	return o;
}

std::string num(double v)
{
	char b[32];
	snprintf(b, sizeof(b), "%.1f", v);
	return b;
}

// Box and column widths are computed from this estimate, since nothing here measures the rendered
// text.
constexpr double kCharW = 7.0; // a character of the 12-pixel sans-serif text, about
constexpr double kBoxH = 22, kRowH = 34, kPad = 8, kGap = 6;

double text_w(const std::string &t)
{
	// Counts bytes, so "lan" gives 21.
	return kCharW * static_cast<double>(t.size());
}

// y is the baseline, not the top. Only t is escaped; attrs goes into the tag as it stands and must
// already be valid attribute text.
std::string text(double x, double y, const std::string &t, const std::string &attrs = "")
{
	return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"" + (attrs.empty() ? "" : " " + attrs) + ">" + esc(t) +
	       "</text>\n";
}

std::string rect(double x, double y, double w, double h, const std::string &fill, const std::string &stroke,
                 bool dashed = false)
{
	return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
	       "\" rx=\"3\" fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"1.5\"" +
	       (dashed ? " stroke-dasharray=\"4,3\"" : "") + "/>\n";
}

// An egress port as a small box: its name, the VLAN id it is tagged with,
// dashed for a mirror copy. Returns its width.
double port_box(std::string &s, double x, double y, const std::string &role, int vid, bool mirror)
{
	const PortColour &c = colour_of(role);
	const std::string tag = vid >= 0 ? std::to_string(vid) : "";
	const double tag_w = 8.0 * static_cast<double>(tag.size()) + 6; // bold digits, padded
	// For "lan" with VLAN 100, tag_w is 8 * 3 + 6 = 30 and w is 16 + 21 + 4 + 30 = 71; untagged it
	// is 37.
	const double w = kPad * 2 + text_w(role) + (tag.empty() ? 0 : 4 + tag_w);
	s += rect(x, y, w, kBoxH, c.fill, c.stroke, mirror);
	s += text(x + kPad, y + 15, role, "fill=\"#1a1a1a\"");
	if (!tag.empty()) {
		const double tx = x + kPad + text_w(role) + 4;
		s += "<rect x=\"" + num(tx) + "\" y=\"" + num(y + 4) + "\" width=\"" + num(tag_w) +
		     "\" height=\"14\" rx=\"2\" fill=\"" + c.stroke + "\"/>\n";
		s += text(tx + 3, y + 15, tag, "fill=\"#ffffff\" font-weight=\"bold\"");
	}
	return w;
}

// What a cell draws, left to right: the egress boxes, a drop with its
// reason, the deciding rule, a flood where a known station was meant.
double cell_draw(std::string &s, double x, double y, const json &c, bool draw)
{
	// With draw false the same steps run into scratch, so the width measured for a column is the
	// width later drawn, and s stays untouched.
	std::string scratch;
	std::string &o = draw ? s : scratch;
	double cx = x;
	if (c.at("dropped").get<bool>()) {
		const std::string t = "dropped: " + c.at("reason").get<std::string>();
		const double w = kPad * 2 + text_w(t);
		o += rect(cx, y, w, kBoxH, "#f8d7d7", "#b42318");
		o += text(cx + kPad, y + 15, t, "fill=\"#b42318\"");
		cx += w + kGap;
	}
	// Runs for dropped frames too, so any ports listed follow the drop box.
	for (const json &e : c.at("egress")) {
		// A null vid means the frame left untagged; -1 makes port_box leave out the tag.
		const int vid = e.at("vid").is_null() ? -1 : e.at("vid").get<int>();
		cx += port_box(o, cx, y, e.at("role"), vid, e.at("mirror").get<bool>()) + kGap;
	}
	// A missing peer_learned counts as true, which gives the plain "flooded".
	if (!c.at("dropped").get<bool>() && c.at("class") == "known-unicast" && c.at("reason") == "flood") {
		const std::string t = c.value("peer_learned", true) ? "flooded" : "flooded: peer not learned";
		o += text(cx, y + 15, t, "fill=\"#b42318\" font-style=\"italic\"");
		cx += text_w(t) + kGap;
	}
	if (!c.at("rule").is_null()) {
		const std::string t = "rule " + std::to_string(c.at("rule").get<int>());
		o += text(cx, y + 15, t, "fill=\"#555555\"");
		cx += text_w(t) + kGap;
	}
	// The width includes the gap after the last item, and is 0 when the cell has nothing to show.
	return cx - x;
}

} // namespace

// Works in two passes: first it sizes the label column and the three port columns from their
// contents, then it draws with those sizes. The matrix must hold three cells for each class,
// ordered port by port.
std::string explain_svg(const json &m)
{
	const size_t nc = m.at("classes").size();
	std::vector<std::string> labels;
	double label_w = text_w("frame class");
	for (size_t k = 0; k < nc; k++) {
		labels.push_back(explain_row_label(m, k));
		label_w = std::max(label_w, text_w(labels.back()));
	}
	label_w += 2 * kPad;
	double col_w[3] = {0, 0, 0};
	std::string scratch;
	for (size_t p = 0; p < 3; p++) {
		// The heading sets the least width, 8 * 7 + 16 = 72; the widest cell plus padding on both
		// sides can raise it.
		col_w[p] = text_w("from cpu") + 2 * kPad;
		for (size_t k = 0; k < nc; k++)
			col_w[p] =
			    std::max(col_w[p], cell_draw(scratch, 0, 0, m.at("cells")[p * nc + k], false) + 2 * kPad);
	}
	// The space above the grid holds the title, the subtitle and the column headings, which start
	// 24 above top.
	const double left = 10, top = 90;
	const double grid_w = label_w + col_w[0] + col_w[1] + col_w[2];
	const double grid_h = kRowH * static_cast<double>(nc);
	const double legend_y = top + grid_h + 30;
	// The floor of 760 keeps the legend lines inside the picture when the grid is narrow.
	const double width = std::max(left * 2 + grid_w, 760.0), height = legend_y + 4 * kRowH + 10;

	std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
	                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
	                num(width) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " + num(width) + " " +
	                num(height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
	s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
	s += text(left, 24,
	          m.value("live", false) ? "Where frames go: with the switch's learned addresses and meters as they are"
	                                 : "Where frames go on the switch as configured",
	          "font-size=\"16\" font-weight=\"bold\"");
	s += text(left, 44, "A frame of each class enters each port; each cell shows the ports it leaves on.",
	          "fill=\"#444444\"");

	// Header: the ingress ports.
	double x = left + label_w;
	s += text(left + kPad, top - 8, "frame class", "font-weight=\"bold\"");
	for (size_t p = 0; p < 3; p++) {
		s += text(x + kPad, top - 8, std::string("from ") + m.at("ports")[p].get<std::string>(),
		          "font-weight=\"bold\"");
		x += col_w[p];
	}
	// Rows: banded, a label and a cell per ingress port.
	for (size_t k = 0; k < nc; k++) {
		const double y = top + kRowH * static_cast<double>(k);
		// SVG paints in document order, so the band must be written before the row's label and
		// cells or it would cover them.
		if (k % 2 == 0)
			s += "<rect x=\"" + num(left) + "\" y=\"" + num(y) + "\" width=\"" + num(grid_w) +
			     "\" height=\"" + num(kRowH) + "\" fill=\"#f3f4f6\"/>\n";
		// The baseline is 34 / 2 + 4 = 21 below the row's top, the same as in the cells: 6 to
		// centre the box, then 15 inside it.
		s += text(left + kPad, y + kRowH / 2 + 4, labels[k]);
		x = left + label_w;
		for (size_t p = 0; p < 3; p++) {
			// Cells are stored port by port: with 11 classes, row 2 of the second port is cell 1 *
			// 11 + 2 = 13.
			cell_draw(s, x + kPad, y + (kRowH - kBoxH) / 2, m.at("cells")[p * nc + k], true);
			x += col_w[p];
		}
	}
	// Grid lines between the columns and around the grid.
	x = left + label_w;
	for (size_t p = 0; p < 3; p++) {
		// Each line stands at the left edge of a port's column and starts at top - 24 to take in
		// the heading.
		s += "<line x1=\"" + num(x) + "\" y1=\"" + num(top - 24) + "\" x2=\"" + num(x) + "\" y2=\"" +
		     num(top + grid_h) + "\" stroke=\"#9ca3af\"/>\n";
		x += col_w[p];
	}
	// Drawn after the cells, so it needs fill none to leave them visible.
	s += "<rect x=\"" + num(left) + "\" y=\"" + num(top - 24) + "\" width=\"" + num(grid_w) + "\" height=\"" +
	     num(grid_h + 24) + "\" fill=\"none\" stroke=\"#6b7280\"/>\n";
	s += "<line x1=\"" + num(left) + "\" y1=\"" + num(top) + "\" x2=\"" + num(left + grid_w) + "\" y2=\"" +
	     num(top) + "\" stroke=\"#6b7280\"/>\n";

	// One legend.
	double ly = legend_y;
	s += text(left, ly, "Legend", "font-weight=\"bold\"");
	ly += 10;
	double lx = left;
	// Captions a sample of width w that starts at lx, then moves lx past both. For the 30 wide
	// "pc" box the caption starts at lx + 36, and the next sample at lx + 30 + 6 + 91 + 24 = lx +
	// 151.
	auto item = [&](double w, const std::string &what) {
		s += text(lx + w + 6, ly + 15, what, "fill=\"#333333\"");
		lx += w + 6 + text_w(what) + 24;
	};
	// port_box runs as the argument, so the box is drawn at the current lx before item moves it.
	item(port_box(s, lx, ly, "pc", -1, false), "sent untagged");
	item(port_box(s, lx, ly, "lan", 100, false), "sent tagged, VLAN id inside");
	item(port_box(s, lx, ly, "cpu", -1, true), "a mirror copy (dashed)");
	ly += kRowH;
	lx = left;
	{
		const std::string t = "dropped: vlan";
		const double w = kPad * 2 + text_w(t);
		s += rect(lx, ly, w, kBoxH, "#f8d7d7", "#b42318");
		s += text(lx + kPad, ly + 15, t, "fill=\"#b42318\"");
		item(w, "sent nowhere, and why (the reason words of model frame)");
	}
	s += text(lx, ly + 15, "rule N", "fill=\"#555555\"");
	lx += text_w("rule N");
	// The width is 0 because lx has already been moved past the sample text; the caption follows
	// after the usual gap of 6.
	item(0, "the packet rule that decided");
	ly += kRowH;
	lx = left;
	s += text(lx, ly + 15, "flooded", "fill=\"#b42318\" font-style=\"italic\"");
	lx += text_w("flooded");
	item(0, "known unicast that flooded: the switch had not learned the station it was sent to");
	s += "</svg>\n";
	return s;
}

} // namespace swctl
