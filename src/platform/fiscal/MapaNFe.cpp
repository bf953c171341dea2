#include "platform/fiscal/MapaNFe.h"

#include <cstring>

#include <map>
#include <stdexcept>

namespace {
#define TX(n) TCampoTextoICMS{#n, &TICMS::n}
#define VL(n, c) TCampoValorICMS{#n, &TICMS::n, c}

std::vector<QByteArray> Tags(const char* lista) {
    std::vector<QByteArray> r;
    for (const QByteArray& t : QByteArray(lista).split(' '))
        if (!t.isEmpty()) r.push_back(t);
    return r;
}
}  // namespace

const std::vector<TCampoTextoICMS>& CamposTextoICMS() {
    static const std::vector<TCampoTextoICMS> c{
        TX(orig), TX(CST), TX(CSOSN), TX(modBC), TX(cBenefRBC), TX(modBCST), TX(motDesICMS),
        TX(indDeduzDeson), TX(motDesICMSST), TX(motRedAdRem), TX(UFST)};
    return c;
}

const std::vector<TCampoValorICMS>& CamposValorICMS() {
    static const std::vector<TCampoValorICMS> c{
        VL(vBC, C2), VL(pRedBC, C2a4), VL(pICMS, C2a4), VL(vICMS, C2), VL(vICMSOp, C2),
        VL(pDif, C2a4), VL(vICMSDif, C2), VL(vBCFCP, C2), VL(pFCP, C2a4), VL(vFCP, C2),
        VL(pFCPDif, C2a4), VL(vFCPDif, C2), VL(vFCPEfet, C2), VL(pMVAST, C2a4),
        VL(pRedBCST, C2a4), VL(vBCST, C2), VL(pICMSST, C2a4), VL(vICMSST, C2), VL(vBCFCPST, C2),
        VL(pFCPST, C2a4), VL(vFCPST, C2), VL(vICMSDeson, C2), VL(vICMSSTDeson, C2),
        VL(qBCMono, C4), VL(adRemICMS, C2a4), VL(vICMSMono, C2), VL(vICMSMonoOp, C2),
        VL(vICMSMonoDif, C2), VL(qBCMonoDif, C4), VL(adRemICMSDif, C2a4), VL(qBCMonoReten, C4),
        VL(adRemICMSReten, C2a4), VL(vICMSMonoReten, C2), VL(pRedAdRem, C2),
        VL(qBCMonoRet, C4), VL(adRemICMSRet, C2a4), VL(vICMSMonoRet, C2), VL(vBCSTRet, C2),
        VL(pST, C2a4), VL(vICMSSubstituto, C2), VL(vICMSSTRet, C2), VL(vBCFCPSTRet, C2),
        VL(pFCPSTRet, C2a4), VL(vFCPSTRet, C2), VL(pRedBCEfet, C2a4), VL(vBCEfet, C2),
        VL(pICMSEfet, C2a4), VL(vICMSEfet, C2), VL(vBCSTDest, C2), VL(vICMSSTDest, C2),
        VL(pBCOp, C2a4), VL(pCredSN, C2a4), VL(vCredICMSSN, C2)};
    return c;
}

const QStringList& NomesGruposICMS() {
    static const QStringList n{
        "ICMS00", "ICMS02", "ICMS10", "ICMS15", "ICMS20", "ICMS30", "ICMS40", "ICMS51",
        "ICMS53", "ICMS60", "ICMS61", "ICMS70", "ICMS90", "ICMSPart", "ICMSST", "ICMSSN101",
        "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900"};
    return n;
}

QString NomeGrupoICMS(TGrupoICMS g) {
    const int i = static_cast<int>(g) - 1;
    return i >= 0 && i < NomesGruposICMS().size() ? NomesGruposICMS()[i] : QString();
}

const std::vector<QByteArray>& OrdemDoGrupoICMS(TGrupoICMS g) {
    // Groups and sub-sequences that share a run of fields.
    static const QByteArray st =
        "modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST ";
    static const QByteArray retido =
        "vBCSTRet pST vICMSSubstituto vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet ";
    static const QByteArray efetivo = "pRedBCEfet vBCEfet pICMSEfet vICMSEfet ";
    static const QByteArray deson = "vICMSDeson motDesICMS indDeduzDeson ";
    static const QByteArray desonST = "vICMSSTDeson motDesICMSST ";
    static const std::map<TGrupoICMS, std::vector<QByteArray>> ordem{
        {TGrupoICMS::Nenhum, {}},
        {TGrupoICMS::ICMS00, Tags("orig CST modBC vBC pICMS vICMS pFCP vFCP")},
        {TGrupoICMS::ICMS02, Tags("orig CST qBCMono adRemICMS vICMSMono")},
        {TGrupoICMS::ICMS10, Tags("orig CST modBC vBC pICMS vICMS vBCFCP pFCP vFCP " + st + desonST)},
        {TGrupoICMS::ICMS15, Tags("orig CST qBCMono adRemICMS vICMSMono qBCMonoReten adRemICMSReten "
                                  "vICMSMonoReten pRedAdRem motRedAdRem")},
        {TGrupoICMS::ICMS20, Tags("orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP " + deson)},
        {TGrupoICMS::ICMS30, Tags("orig CST " + st + deson)},
        {TGrupoICMS::ICMS40, Tags("orig CST " + deson)},
        {TGrupoICMS::ICMS51, Tags("orig CST modBC pRedBC cBenefRBC vBC pICMS vICMSOp pDif vICMSDif "
                                  "vICMS vBCFCP pFCP vFCP pFCPDif vFCPDif vFCPEfet")},
        {TGrupoICMS::ICMS53, Tags("orig CST qBCMono adRemICMS vICMSMonoOp pDif vICMSMonoDif "
                                  "vICMSMono qBCMonoDif adRemICMSDif")},
        {TGrupoICMS::ICMS60, Tags("orig CST " + retido + efetivo)},
        {TGrupoICMS::ICMS61, Tags("orig CST qBCMonoRet adRemICMSRet vICMSMonoRet")},
        {TGrupoICMS::ICMS70, Tags("orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP " + st +
                                  deson + desonST)},
        {TGrupoICMS::ICMS90, Tags("orig CST modBC vBC pRedBC cBenefRBC pICMS vICMSOp pDif vICMSDif "
                                  "vICMS vBCFCP pFCP vFCP pFCPDif vFCPDif vFCPEfet " + st + deson +
                                  desonST)},
        {TGrupoICMS::ICMSPart, Tags("orig CST modBC vBC pRedBC pICMS vICMS " + st +
                                    "pBCOp UFST " + deson)},
        {TGrupoICMS::ICMSST, Tags("orig CST " + retido + "vBCSTDest vICMSSTDest " + efetivo)},
        {TGrupoICMS::ICMSSN101, Tags("orig CSOSN pCredSN vCredICMSSN")},
        {TGrupoICMS::ICMSSN102, Tags("orig CSOSN")},
        {TGrupoICMS::ICMSSN201, Tags("orig CSOSN " + st + "pCredSN vCredICMSSN")},
        {TGrupoICMS::ICMSSN202, Tags("orig CSOSN " + st)},
        {TGrupoICMS::ICMSSN500, Tags("orig CSOSN " + retido + efetivo)},
        {TGrupoICMS::ICMSSN900, Tags("orig CSOSN modBC vBC pRedBC pICMS vICMS " + st +
                                     "pCredSN vCredICMSSN")},
    };
    return ordem.at(g);
}

const TNomesTributo& NomesDoTributo(const char* tributo) {
    // Looked up for every tax of every item: the names compared as C strings.
    static const std::vector<std::pair<const char*, TNomesTributo>> tabela = [] {
        std::vector<std::pair<const char*, TNomesTributo>> r;
        for (const char* t : {"PIS", "COFINS", "IBSUF", "IBSMun", "CBS"}) {
            const QString n = QLatin1String(t);
            r.push_back({t, TNomesTributo{{n + "Aliq", n + "Qtde", n + "NT", n + "Outr"},
                                          QByteArray("p") + t, QByteArray("v") + t,
                                          QByteArray("indSoma") + t + "ST"}});
        }
        return r;
    }();
    for (const auto& [nome, nomes] : tabela)
        if (std::strcmp(nome, tributo) == 0) return nomes;
    throw std::logic_error("tributo sem nomes no mapa da NF-e");
}

const std::vector<TCampoICMS>& CamposDoGrupoICMS(TGrupoICMS g) {
    static const std::map<TGrupoICMS, std::vector<TCampoICMS>> campos = [] {
        std::map<TGrupoICMS, std::vector<TCampoICMS>> r;
        for (int i = 0; i <= NomesGruposICMS().size(); ++i) {
            const auto grupo = static_cast<TGrupoICMS>(i);
            std::vector<TCampoICMS>& lista = r[grupo];
            for (const QByteArray& tag : OrdemDoGrupoICMS(grupo)) {
                TCampoICMS c;
                for (const auto& t : CamposTextoICMS())
                    if (tag == t.tag) c.texto = &t;
                for (const auto& v : CamposValorICMS())
                    if (tag == v.tag) c.valor = &v;
                if (c.texto || c.valor) lista.push_back(c);
            }
        }
        return r;
    }();
    return campos.at(g);
}
