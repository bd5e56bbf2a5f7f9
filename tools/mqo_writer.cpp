/*
 * Turns an MqoModel into Metasequoia text held in a single string. The text has a fixed header and
 * scene block, then a Material chunk with one line per material, then one Object chunk per mesh
 * with its vertices and faces, and ends with Eof. Numbers go through snprintf with a fixed count
 * of decimals. Face corners are reversed on the way out, and their UVs are reversed with them.
 */
#include "tools/mqo_writer.h"

#include <cstdio>

namespace {

// Used only with a single %.Nf conversion of one double.
std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Four characters for the shininess window of the pre-read: 5.00, 50.0, 128.
std::string powerText(double p) {
    // The thresholds pick two, one or no decimals according to the size of the integer part.
    if (p < 10.0) return format("%.2f", p);
    if (p < 100.0) return format("%.1f", p);
    return format("%.0f", p);
}

}   // namespace

std::string mqoText(const MqoModel& model) {
    std::string s;
    s += "Metasequoia Document\n";
    s += "Format Text Ver 1.0\n";
    s += "\n";
    s += "Scene {\n";
    s += "\tpos 0.0000 0.0000 1500.0000\n";
    s += "\tlookat 0.0000 0.0000 0.0000\n";
    s += "\thead -0.5236\n";
    s += "\tpich 0.3491\n";
    s += "\tortho 0\n";
    s += "\tzoom2 5.0000\n";
    s += "\tamb 0.250 0.250 0.250\n";
    s += "}\n";
    // The count in the chunk header is the number of material lines written just below.
    s += "Material " + std::to_string(model.materials.size()) + " {\n";
    for (const MqoMaterial& m : model.materials) {
        s += "\t\"" + m.name + "\"";
        s += " col(" + format("%.3f", m.r) + " " + format("%.3f", m.g) + " " + format("%.3f", m.b) + " " +
             format("%.3f", m.a) + ")";
        s += " dif(" + format("%.3f", m.diffuse) + ")";
        s += " amb(" + format("%.3f", m.ambient) + ")";
        s += " emi(" + format("%.3f", m.emissive) + ")";
        s += " spc(" + format("%.3f", m.specular) + ")";
        s += " power(" + powerText(m.power) + ")";
        // tex is written only for materials that have a file name, and the name is quoted as it
        // stands.
        if (!m.texture.empty()) s += " tex(\"" + m.texture + "\")";
        s += "\n";
    }
    s += "}\n";
    for (const MeshObject& o : model.objects) {
        s += "Object \"" + o.name + "\" {\n";
        s += "\tdepth 0\n";
        s += "\tfolding 0\n";
        s += "\tscale 1.000000 1.000000 1.000000\n";
        s += "\trotation 0.000000 0.000000 0.000000\n";
        s += "\ttranslation 0.000000 0.000000 0.000000\n";
        s += "\tvisible 15\n";
        s += "\tlocking 0\n";
        // smooth picks shading 1 and flat facets pick shading 0; the other object fields are the
        // same for every object.
        s += std::string("\tshading ") + (o.smooth ? "1" : "0") + "\n";
        s += "\tfacet 59.5\n";
        s += "\tcolor 0.898 0.498 0.698\n";
        s += "\tcolor_type 0\n";
        // Vertices are written in list order, so the face indices from MeshObject still point at
        // the right vertices.
        s += "\tvertex " + std::to_string(o.vertices.size()) + " {\n";
        for (const Vec3& v : o.vertices)
            s += "\t\t" + format("%.4f", v.x) + " " + format("%.4f", v.y) + " " + format("%.4f", v.z) + "\n";
        s += "\t}\n";
        s += "\tface " + std::to_string(o.faces.size()) + " {\n";
        for (const MeshFace& f : o.faces) {
            // Reverse the counter-clockwise corners into the modeller's clockwise order.
            int order[4];
            // order reverses the corners: a quad a, b, c, d is written d, c, b, a and a triangle
            // a, b, c as c, b, a; the UVs use the same order, so each pair stays with its vertex.
            for (int k = 0; k < f.corners; ++k) order[k] = f.corners - 1 - k;
            s += "\t\t" + std::to_string(f.corners) + " V(";
            for (int k = 0; k < f.corners; ++k) {
                if (k) s += " ";
                s += std::to_string(f.vertex[order[k]]);
            }
            s += ") M(" + std::to_string(f.material) + ") UV(";
            for (int k = 0; k < f.corners; ++k) {
                if (k) s += " ";
                // Each corner gets u and then v, with five decimals.
                s += format("%.5f", f.u[order[k]]) + " " + format("%.5f", f.v[order[k]]);
            }
            s += ")\n";
        }
        s += "\t}\n";
        s += "}\n";
    }
    s += "Eof\n";
    return s;
}
