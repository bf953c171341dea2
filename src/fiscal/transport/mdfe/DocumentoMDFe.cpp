#include "fiscal/transport/mdfe/DocumentoMDFe.h"

#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Decimal.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QXmlStreamWriter>
#include <functional>
#include <libxml/tree.h>

namespace {
QString Texto(const TConsulta& q, const char* campo) {
    const TCampo& c = q.Campo(QString::fromLatin1(campo));
    return c.EhNulo() ? QString() : c.ComoTexto().trimmed();
}
int Inteiro(const TConsulta& q, const char* campo) {
    bool ok = false;
    const int v = Texto(q, campo).toInt(&ok);
    return ok ? v : 0;
}
Decimal Valor(const TConsulta& q, const char* campo) {
    const TCampo& c = q.Campo(QString::fromLatin1(campo));
    return c.EhNulo() ? Decimal() : c.ComoDecimal();
}
QString Dec(const Decimal& d, int casas) { return FormatarDecimal(ArredondarPar(d, casas), casas, casas); }
QString Inteiro0(const Decimal& d) { return FormatarDecimal(ArredondarPar(d, 0), 0, 0); }
QString DoisDigitos(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
QString Limpo(const QString& s) { return s.simplified(); }

TConsulta Abrir(TConexao& c, const QString& sql, int id) {
    TConsulta q(c, sql);
    q.Param("ID").ComoInteiro(id);
    q.Abrir();
    return q;
}

class TEscritor {
public:
    explicit TEscritor(QByteArray& destino) : w(&destino) {}
    void Abrir(const char* nome) { w.writeStartElement(QString::fromLatin1(nome)); }
    void Fechar() { w.writeEndElement(); }
    void Campo(const char* nome, const QString& valor) { w.writeTextElement(QString::fromLatin1(nome), valor); }
    void Opcional(const char* nome, const QString& valor) {
        if (!valor.isEmpty()) Campo(nome, valor);
    }
    // CPF (11 digits) or CNPJ, by its length.
    void Documento(const QString& doc) { Campo(doc.size() == 11 ? "CPF" : "CNPJ", doc); }
    QXmlStreamWriter w;
};

struct TContexto {
    TConexao& c;
    TConsulta m;         // MDFE_MASTER
    TConsulta empresa;   // EMPRESA
    int codigo = 0;
    bool cte = false;    // TIPO_MDFE "CTE"
};

// ---------------------------------------------------------------- ide and emit

int CodigoModal(const TConsulta& m) {
    const int modal = Inteiro(m, "MODAL");
    return modal >= 2 && modal <= 4 ? modal : 1;
}

QString NomeCidade(TConexao& c, int codigo) {
    TConsulta q = Abrir(c, QStringLiteral("select DESCRICAO from CIDADE where CODIGO = :ID"), codigo);
    return q.Vazia() ? QString() : Texto(q, "DESCRICAO");
}

void Ide(TEscritor& e, TContexto& x, const TMDFeMontado& r, int tpAmb, int tpEmis) {
    const TConsulta& m = x.m;
    e.Abrir("ide");
    e.Campo("cUF", r.Chave.left(2));
    e.Campo("tpAmb", QString::number(tpAmb));
    e.Campo("tpEmit", x.cte ? QStringLiteral("1") : QStringLiteral("2"));
    const QString tipo = Texto(m, "TIPO").toUpper();
    if (tipo == QLatin1String("ETC")) e.Campo("tpTransp", QStringLiteral("1"));
    else if (tipo == QLatin1String("TAC")) e.Campo("tpTransp", QStringLiteral("2"));
    else if (tipo == QLatin1String("CTC")) e.Campo("tpTransp", QStringLiteral("3"));
    e.Campo("mod", QStringLiteral("58"));
    e.Campo("serie", QString::number(Inteiro(m, "SERIE")));
    e.Campo("nMDF", QString::number(Inteiro(m, "NUMERO_MDFE")));
    e.Campo("cMDF", r.CodigoNumerico);
    e.Campo("cDV", r.Chave.right(1));
    e.Campo("modal", QString::number(CodigoModal(m)));
    e.Campo("dhEmi", FormatarDataHoraUTC(r.DhEmissao));
    e.Campo("tpEmis", QString::number(tpEmis));
    e.Campo("procEmi", QStringLiteral("0"));
    e.Campo("verProc", QStringLiteral("1.0"));
    e.Campo("UFIni", Texto(m, "UF_INICIO").toUpper());
    e.Campo("UFFim", Texto(m, "UF_FIM").toUpper());
    e.Abrir("infMunCarrega");
    e.Campo("cMunCarrega", QString::number(Inteiro(m, "ID_ORIGEM")));
    e.Campo("xMunCarrega", Limpo(NomeCidade(x.c, Inteiro(m, "ID_ORIGEM"))));
    e.Fechar();
    TConsulta p = Abrir(x.c, QStringLiteral("select UF from MDFE_PERCURSO where FK_MDFE_MASTER = :ID order by CODIGO"), x.codigo);
    for (; !p.Eof(); p.Proximo()) {
        if (Texto(p, "UF").isEmpty()) continue;
        e.Abrir("infPercurso");
        e.Campo("UFPer", Texto(p, "UF").toUpper());
        e.Fechar();
    }
    if (!m.Campo(QStringLiteral("DH_INI_VIAGEM")).EhNulo())
        e.Campo("dhIniViagem", FormatarDataHoraUTC(m.Campo(QStringLiteral("DH_INI_VIAGEM")).ComoDataHora()));
    if (Texto(m, "IND_CANAL_VERDE").toUpper() == QLatin1String("S")) e.Campo("indCanalVerde", QStringLiteral("1"));
    if (Texto(m, "IND_CARREGA_POSTERIOR").toUpper() == QLatin1String("S")) e.Campo("indCarregaPosterior", QStringLiteral("1"));
    e.Fechar();
}

void Emit(TEscritor& e, const TConsulta& q) {
    e.Abrir("emit");
    e.Documento(LimparDocumento(Texto(q, "CNPJ")));
    e.Campo("IE", LimparDocumento(Texto(q, "IE")));
    e.Campo("xNome", Limpo(Texto(q, "RAZAO")).left(60));
    e.Opcional("xFant", Limpo(Texto(q, "FANTASIA")).left(60));
    e.Abrir("enderEmit");
    e.Campo("xLgr", Limpo(Texto(q, "ENDERECO")).left(60));
    e.Campo("nro", Limpo(Texto(q, "NUMERO")).isEmpty() ? QStringLiteral("S/N") : Limpo(Texto(q, "NUMERO")).left(60));
    e.Opcional("xCpl", Limpo(Texto(q, "COMPLEMENTO")).left(60));
    e.Campo("xBairro", Limpo(Texto(q, "BAIRRO")).left(60));
    e.Campo("cMun", QString::number(Inteiro(q, "ID_CIDADE")));
    e.Campo("xMun", Limpo(Texto(q, "CIDADE")).left(60));
    bool ok = false;
    const int cep = LimparDocumento(Texto(q, "CEP")).toInt(&ok);
    if (!ok) throw Excecao(QStringLiteral("O CEP do cadastro da empresa não é um número: \"%1\".").arg(Texto(q, "CEP")));
    e.Campo("CEP", QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0')));
    e.Campo("UF", Texto(q, "UF").toUpper());
    const QString fone = LimparDocumento(Texto(q, "FONE"));
    if (fone.size() >= 7) e.Campo("fone", fone.left(12));
    e.Fechar();
    e.Fechar();
}

// ---------------------------------------------------------------- rodo

struct TProprietario {
    QString Documento, Nome, IE, UF;
};

TProprietario Proprietario(TConexao& c, int transportador) {
    TConsulta q = Abrir(c, QStringLiteral("select CNPJ, NOME, IE, UF from TRANSPORTADORA where CODIGO = :ID"), transportador);
    TProprietario p;
    if (q.Vazia()) return p;
    p.Documento = LimparDocumento(Texto(q, "CNPJ"));
    p.Nome = Limpo(Texto(q, "NOME"));
    p.IE = LimparDocumento(Texto(q, "IE"));
    p.UF = Texto(q, "UF").toUpper();
    return p;
}

void Prop(TEscritor& e, const TProprietario& p, const QString& rntrc) {
    e.Abrir("prop");
    e.Documento(p.Documento);
    e.Campo("RNTRC", rntrc);
    e.Campo("xNome", p.Nome.left(60));
    e.Campo("IE", p.IE.isEmpty() ? QStringLiteral("ISENTO") : p.IE);
    e.Campo("UF", p.UF);
    e.Campo("tpProp", QStringLiteral("2"));
    e.Fechar();
}

QString CategoriaCombinacao(int v) {
    static const char* const kCodigos[] = {"02", "04", "06", "07", "08", "10", "11", "12", "13", "14"};
    return v >= 1 && v <= 10 ? QString::fromLatin1(kCodigos[v - 1]) : QString();
}

void ValePedagio(TEscritor& e, TContexto& x) {
    TConsulta v = Abrir(x.c, QStringLiteral("select * from MDFE_VALE_PEDAGIO where FK_MDFE_MASTER = :ID order by CODIGO"), x.codigo);
    const bool temCategoria = !x.m.Campo(QStringLiteral("CATEG_COMB_VEIC")).EhNulo();
    if (v.Vazia()) return;
    e.Abrir("valePed");
    for (; !v.Eof(); v.Proximo()) {
        e.Abrir("disp");
        e.Campo("CNPJForn", LimparDocumento(Texto(v, "CNPJ_FORN")));
        const QString pg = LimparDocumento(Texto(v, "CNPJ_PG"));
        if (!pg.isEmpty()) e.Campo(pg.size() == 11 ? "CPFPg" : "CNPJPg", pg);
        e.Opcional("nCompra", Texto(v, "N_COMPRA"));
        e.Campo("vValePed", Dec(Valor(v, "V_VALE_PED"), 2));
        const int tp = Inteiro(v, "TP_VALE_PED");
        if (tp >= 1 && tp <= 4) e.Campo("tpValePed", DoisDigitos(tp));
        e.Fechar();
    }
    if (temCategoria) e.Opcional("categCombVeic", CategoriaCombinacao(Inteiro(x.m, "CATEG_COMB_VEIC")));
    e.Fechar();
}

QString CodigoComponente(int tp) {
    return tp >= 0 && tp <= 3 ? DoisDigitos(tp + 1) : QStringLiteral("99");
}

void Pagamentos(TEscritor& e, TContexto& x) {
    TConsulta p = Abrir(x.c, QStringLiteral("select * from MDFE_PAGTO where FK_MDFE_MASTER = :ID order by CODIGO"), x.codigo);
    for (; !p.Eof(); p.Proximo()) {
        const int id = Inteiro(p, "CODIGO");
        e.Abrir("infPag");
        e.Opcional("xNome", Limpo(Texto(p, "X_NOME")).left(60));
        if (!Texto(p, "ID_E_ESTRANGEIRO").isEmpty()) e.Campo("idEstrangeiro", Texto(p, "ID_E_ESTRANGEIRO"));
        else e.Documento(LimparDocumento(Texto(p, "CPF_CNPJ")));
        TConsulta c = Abrir(x.c, QStringLiteral("select * from MDFE_PAGTO_COMP where FK_MDFE_PAGTO = :ID order by CODIGO"), id);
        for (; !c.Eof(); c.Proximo()) {
            e.Abrir("Comp");
            e.Campo("tpComp", CodigoComponente(Inteiro(c, "TP_COMP")));
            e.Campo("vComp", Dec(Valor(c, "V_COMP"), 2));
            e.Opcional("xComp", Limpo(Texto(c, "X_COMP")).left(60));
            e.Fechar();
        }
        e.Campo("vContrato", Dec(Valor(p, "V_CONTRATO"), 2));
        if (Texto(p, "IND_ALTO_DESEMP").toUpper() == QLatin1String("S")) e.Campo("indAltoDesemp", QStringLiteral("1"));
        e.Campo("indPag", QString::number(Inteiro(p, "IND_PAG") == 1 ? 1 : 0));
        if (Texto(p, "IND_ANTECIPA_ADIANT").toUpper() == QLatin1String("S")) e.Campo("indAntecipaAdiant", QStringLiteral("1"));
        TConsulta b = Abrir(x.c, QStringLiteral("select first 1 * from MDFE_PAGTO_BANCO where FK_MDFE_PAGTO = :ID order by CODIGO"), id);
        e.Abrir("infBanc");
        if (!b.Vazia() && !Texto(b, "PIX").isEmpty()) e.Campo("PIX", Texto(b, "PIX"));
        else if (!b.Vazia() && !Texto(b, "CNPJ_IPEF").isEmpty()) e.Campo("CNPJIPEF", LimparDocumento(Texto(b, "CNPJ_IPEF")));
        else {
            e.Campo("codBanco", b.Vazia() ? QString() : Texto(b, "COD_BANCO"));
            e.Campo("codAgencia", b.Vazia() ? QString() : Texto(b, "COD_AGENCIA"));
        }
        e.Fechar();
        e.Fechar();
    }
}

void InfANTT(TEscritor& e, TContexto& x, const QString& rntrc) {
    e.Abrir("infANTT");
    e.Opcional("RNTRC", rntrc);
    TConsulta c = Abrir(x.c, QStringLiteral("select CIOT, CNPJCPF from MDFE_CIOT where FK_MDFE_MASTER = :ID order by CODIGO"), x.codigo);
    for (; !c.Eof(); c.Proximo()) {
        e.Abrir("infCIOT");
        e.Campo("CIOT", Texto(c, "CIOT"));
        e.Documento(LimparDocumento(Texto(c, "CNPJCPF")));
        e.Fechar();
    }
    ValePedagio(e, x);
    const QString contratante = LimparDocumento(Texto(x.m, "CNPJ_RESPONSAVEL"));
    if (x.cte && !contratante.isEmpty()) {
        e.Abrir("infContratante");
        e.Documento(contratante);
        e.Fechar();
    }
    Pagamentos(e, x);
    e.Fechar();
}

void Rodo(TEscritor& e, TContexto& x) {
    const QString placa = Texto(x.m, "PLACA").toUpper();
    TConsulta v(x.c, QStringLiteral("select * from VEICULOS_CAVALO where PLACA = :P"));
    v.Param("P").ComoTexto(placa);
    v.Abrir();
    if (placa.isEmpty() || v.Vazia()) throw Excecao(QStringLiteral("Veículo não foi encontrado!"));
    TConsulta mot(x.c, QStringLiteral("select NOME, CPF from TRANSPORTADORA_MOTORISTA where CODIGO = :M and FK_TRANSPORTADORA = :T"));
    mot.Param("M").ComoInteiro(Inteiro(x.m, "FK_MOTORISTA"));
    mot.Param("T").ComoInteiro(Inteiro(x.m, "FK_TRANSPORTADOR"));
    mot.Abrir();
    if (mot.Vazia()) throw Excecao(QStringLiteral("Motorista não foi encontrado!"));
    const TProprietario dono = Proprietario(x.c, Inteiro(x.m, "FK_TRANSPORTADOR"));

    e.Abrir("infModal");
    e.w.writeAttribute(QStringLiteral("versaoModal"), QStringLiteral("3.00"));
    e.Abrir("rodo");
    InfANTT(e, x, {});
    e.Abrir("veicTracao");
    e.Campo("cInt", QStringLiteral("001"));
    e.Campo("placa", placa);
    e.Opcional("RENAVAM", Texto(v, "RENAVAM"));
    e.Campo("tara", Inteiro0(Valor(v, "TARA")));
    e.Campo("capKG", Inteiro0(Valor(v, "PESO")));
    e.Campo("capM3", QStringLiteral("0"));
    if (Texto(x.m, "CARGA_PROPRIA").toUpper() != QLatin1String("S")) Prop(e, dono, Texto(v, "RNTC"));
    e.Abrir("condutor");
    e.Campo("xNome", Limpo(Texto(mot, "NOME")).left(60));
    e.Campo("CPF", LimparDocumento(Texto(mot, "CPF")));
    e.Fechar();
    e.Campo("tpRod", DoisDigitos(Inteiro(v, "TIPO")));
    e.Campo("tpCar", DoisDigitos(Inteiro(v, "CARROCERIA")));
    e.Opcional("UF", Texto(v, "UF").toUpper());
    e.Fechar();

    TConsulta reb(x.c, QStringLiteral("select first 3 * from VEICULOS_REBOQUE where PLACA_CAVALO = :P order by CODIGO"));
    reb.Param("P").ComoTexto(placa);
    reb.Abrir();
    for (int n = 2; !reb.Eof(); reb.Proximo(), ++n) {
        e.Abrir("veicReboque");
        e.Campo("cInt", QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        e.Campo("placa", Texto(reb, "PLACA").toUpper());
        e.Opcional("RENAVAM", Texto(reb, "RENAVAM"));
        e.Campo("tara", Inteiro0(Valor(reb, "TARA")));
        e.Campo("capKG", Inteiro0(Valor(reb, "PESO")));
        e.Campo("capM3", QStringLiteral("0"));
        Prop(e, dono, Texto(reb, "RNTC"));
        e.Campo("tpCar", DoisDigitos(Inteiro(reb, "CARROCERIA")));
        e.Opcional("UF", Texto(reb, "UF").toUpper());
        e.Fechar();
    }
    e.Opcional("codAgPorto", Texto(x.m, "COD_AG_PG"));
    TConsulta l = Abrir(x.c, QStringLiteral("select N_LACRE from MDFE_LACRES where FK_MDFE_MASTER = :ID and TIPO = 0 order by CODIGO"),
                        x.codigo);
    for (; !l.Eof(); l.Proximo()) {
        e.Abrir("lacRodo");
        e.Campo("nLacre", Texto(l, "N_LACRE"));
        e.Fechar();
    }
    e.Fechar();
    e.Fechar();
}

// ---------------------------------------------------------------- documents, insurance, load

void InfDoc(TEscritor& e, TContexto& x) {
    TConsulta g = Abrir(x.c, QStringLiteral("select d.ID_CIDADE, max(d.CIDADE) CIDADE from MDFE_DETALHE i left join CTE_DESTINATARIO d "
                                            "on d.CODIGO = i.FK_DESTINATARIO where i.FK_MDFE_MASTER = :ID group by d.ID_CIDADE "
                                            "order by d.ID_CIDADE"), x.codigo);
    e.Abrir("infDoc");
    for (; !g.Eof(); g.Proximo()) {
        const int cidade = Inteiro(g, "ID_CIDADE");
        if (cidade <= 0 || Texto(g, "CIDADE").isEmpty())
            throw Excecao(QStringLiteral("Há documento no manifesto cujo destinatário não tem cidade (código e nome) no cadastro: "
                                         "acerte o destinatário antes de transmitir."));
        e.Abrir("infMunDescarga");
        e.Campo("cMunDescarga", QString::number(cidade));
        e.Campo("xMunDescarga", Limpo(Texto(g, "CIDADE")).left(60));
        TConsulta d(x.c, QStringLiteral("select i.CHAVE from MDFE_DETALHE i join CTE_DESTINATARIO d on d.CODIGO = i.FK_DESTINATARIO "
                                        "where i.FK_MDFE_MASTER = :ID and d.ID_CIDADE = :C order by i.CODIGO"));
        d.Param("ID").ComoInteiro(x.codigo);
        d.Param("C").ComoInteiro(cidade);
        d.Abrir();
        for (; !d.Eof(); d.Proximo()) {
            e.Abrir(x.cte ? "infCTe" : "infNFe");
            e.Campo(x.cte ? "chCTe" : "chNFe", ChaveSemPrefixo(Texto(d, "CHAVE")));
            e.Fechar();
        }
        e.Fechar();
    }
    e.Fechar();
}

void Seguros(TEscritor& e, TContexto& x) {
    TConsulta s = Abrir(x.c, QStringLiteral("select * from MDFE_SEGURADORA where FK_MDFE = :ID order by CODIGO"), x.codigo);
    for (; !s.Eof(); s.Proximo()) {
        const QString cnpj = LimparDocumento(Texto(s, "CNPJ"));
        const bool tomador = Texto(s, "RESPONSAVEL").compare(QLatin1String("Tomador"), Qt::CaseInsensitive) == 0;
        e.Abrir("seg");
        e.Abrir("infResp");
        e.Campo("respSeg", tomador ? QStringLiteral("2") : QStringLiteral("1"));
        if (tomador && !cnpj.isEmpty()) e.Documento(cnpj);
        e.Fechar();
        e.Abrir("infSeg");
        e.Campo("xSeg", Limpo(Texto(s, "NOME")).left(30));
        e.Campo("CNPJ", cnpj);
        e.Fechar();
        e.Opcional("nApol", Texto(s, "APOLICE").left(20));
        TConsulta a = Abrir(x.c, QStringLiteral("select AVERBACAO from MDFE_AVERBACAO where FK_MDFE_SEGURADORA = :ID order by CODIGO"),
                            Inteiro(s, "CODIGO"));
        for (; !a.Eof(); a.Proximo()) e.Opcional("nAver", Texto(a, "AVERBACAO").left(40));
        e.Fechar();
    }
}

void ProdPred(TEscritor& e, TContexto& x) {
    e.Abrir("prodPred");
    const int tp = Inteiro(x.m, "TIPO_CARGA");
    e.Campo("tpCarga", DoisDigitos(tp >= 0 && tp <= 10 ? tp + 1 : 5));
    e.Campo("xProd", Limpo(Texto(x.m, "PRODUTO_PREDOMINANTE")).left(120));
    e.Opcional("cEAN", Texto(x.m, "COD_BARRA"));
    e.Opcional("NCM", Texto(x.m, "NCM"));
    TConsulta l = Abrir(x.c, QStringLiteral("select ORIG_CEP, DEST_CEP from MDFE_LOTACAO where FK_MDFE_MASTER = :ID"), x.codigo);
    if (!l.Vazia()) {
        e.Abrir("infLotacao");
        e.Abrir("infLocalCarrega");
        e.Campo("CEP", QStringLiteral("%1").arg(Inteiro(l, "ORIG_CEP"), 8, 10, QLatin1Char('0')));
        e.Fechar();
        e.Abrir("infLocalDescarrega");
        e.Campo("CEP", QStringLiteral("%1").arg(Inteiro(l, "DEST_CEP"), 8, 10, QLatin1Char('0')));
        e.Fechar();
        e.Fechar();
    }
    e.Fechar();
}

void Totais(TEscritor& e, TContexto& x) {
    e.Abrir("tot");
    e.Campo(x.cte ? "qCTe" : "qNFe", QString::number(Inteiro(x.m, "QTD_CTE")));
    e.Campo("vCarga", Dec(Valor(x.m, "VALOR_CARGA"), 2));
    const int unidade = Inteiro(x.m, "UNIDADE_CARGA");
    e.Campo("cUnid", DoisDigitos(unidade >= 1 && unidade <= 2 ? unidade : 1));
    e.Campo("qCarga", Dec(Valor(x.m, "QTD_CARGA"), 4));
    e.Fechar();
}

void AutXml(TEscritor& e, TContexto& x) {
    TConsulta d = Abrir(x.c, QStringLiteral("select distinct d.CNPJ from MDFE_DETALHE i left join CTE_DESTINATARIO d "
                                            "on d.CODIGO = i.FK_DESTINATARIO where i.FK_MDFE_MASTER = :ID"), x.codigo);
    QStringList feitos;
    for (; !d.Eof(); d.Proximo()) {
        const QString doc = NormalizarCNPJCPF(Texto(d, "CNPJ"));
        if (doc.isEmpty() || feitos.contains(doc)) continue;
        feitos << doc;
        e.Abrir("autXML");
        e.Documento(doc);
        e.Fechar();
    }
}

void Adicionais(TEscritor& e, TContexto& x) {
    const QString fisco = Limpo(Texto(x.m, "INFADFISCO")), cpl = Limpo(Texto(x.m, "INFCPL"));
    if (fisco.isEmpty() && cpl.isEmpty()) return;
    e.Abrir("infAdic");
    e.Opcional("infAdFisco", fisco.left(2000));
    e.Opcional("infCpl", cpl.left(5000));
    e.Fechar();
}

void RespTec(TEscritor& e, TContexto& x) {
    if (Texto(x.empresa, "RESPONSAVEL_TECNICO").toUpper() != QLatin1String("S")) return;
    TConsulta r(x.c, QStringLiteral("select first 1 CNPJ, NOME, EMAIL, TELEFONE from RESPONSAVEL_TECNICO order by CODIGO"));
    r.Abrir();
    if (r.Vazia()) return;
    e.Abrir("infRespTec");
    e.Campo("CNPJ", LimparDocumento(Texto(r, "CNPJ")));
    e.Campo("xContato", Limpo(Texto(r, "NOME")).left(60));
    e.Campo("email", Texto(r, "EMAIL"));
    e.Campo("fone", LimparDocumento(Texto(r, "TELEFONE")));
    e.Fechar();
}

TDocXml Isolar(xmlNode* no) {
    TDocXml d(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlDocSetRootElement(d.get(), xmlDocCopyNode(no, d.get(), 1));
    return d;
}

void Exigir(const QStringList& erros) {
    if (!erros.isEmpty())
        throw ErroEsquema(QStringLiteral("Falha na validação do XML pelo schema: ") + erros.mid(0, 3).join(QStringLiteral("; ")), erros);
}

QByteArray Assinar(const QByteArray& xml, const TCertificadoA1& certificado, const char* elemento,
                   const std::function<QStringList(xmlDoc*, bool)>& validar) {
    TDocXml doc = LerXmlSeguro(xml);
    xmlNode* inf = BuscarXml(RaizXml(doc.get()), elemento);
    if (!inf) throw ErroXml(QStringLiteral("O XML não tem o grupo <%1>.").arg(QLatin1String(elemento)));
    xmlDoc* d = doc.get();
    AssinaturaXml::Assinar(d, AtributoXml(inf, "Id"), certificado, [&] { Exigir(validar(d, false)); });
    Exigir(validar(d, true));
    return XmlDoDocumento(d);
}
}  // namespace

QString LimparDocumento(const QString& texto) {
    QString r;
    for (QChar ch : texto)
        if (!QStringLiteral(" (),-./").contains(ch)) r += ch;
    return r.trimmed().toUpper();
}

QString NormalizarCNPJCPF(const QString& texto) {
    const QString d = LimparDocumento(texto);
    if (d.isEmpty()) return d;
    return d.rightJustified(d.size() <= 11 ? 11 : 14, QLatin1Char('0'));
}

int CodigoUFEmpresa(TConexao& conexao, int empresa) {
    TConsulta q = Abrir(conexao, QStringLiteral("select ID_UF, UF from EMPRESA where CODIGO = :ID"), empresa);
    if (q.Vazia()) return 0;
    const int id = Inteiro(q, "ID_UF");
    return id > 0 ? id : EnderecosSefaz::CodigoUF(Texto(q, "UF").toUpper()).toInt();
}

bool CidadeDaEmpresaValida(int cUF, int idCidade) {
    return cUF != 0 && idCidade >= 1000000 && idCidade <= 9999999 && idCidade / 100000 == cUF;
}

QString UrlQrCodeMDFe(int tpAmb, const QString& chave, const TCertificadoA1* certificado) {
    QString url = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=%1&tpAmb=%2").arg(chave).arg(tpAmb);
    if (certificado) url += QStringLiteral("&sign=") + QString::fromLatin1(certificado->AssinarSha1(chave.toLatin1()).toBase64());
    return url;
}

TMDFeMontado MontarMDFe(TConexao& conexao, int codigo, const TOpcoesMDFe& o) {
    TContexto x{conexao, Abrir(conexao, QStringLiteral("select * from MDFE_MASTER where CODIGO = :ID"), codigo), TConsulta(conexao), codigo};
    if (x.m.Vazia()) throw Excecao(QStringLiteral("O MDF-e %1 não foi encontrado.").arg(codigo));
    if (CodigoModal(x.m) != 1) throw Excecao(QStringLiteral("Modal nao rodoviario ainda nao implementado - solicite ao suporte"));
    x.cte = Texto(x.m, "TIPO_MDFE").toUpper() == QLatin1String("CTE");
    const int empresa = Inteiro(x.m, "FK_EMPRESA");
    x.empresa = Abrir(conexao, QStringLiteral("select * from EMPRESA where CODIGO = :ID"), empresa);
    if (x.empresa.Vazia()) throw Excecao(QStringLiteral("A empresa %1 do MDF-e não está cadastrada.").arg(empresa));
    TConsulta par = Abrir(conexao, QStringLiteral("select AMBIENTE from VENDAS_PARAMETROS where EMPRESA = :ID"), empresa);
    const int tpAmb = ConfiguracaoNFe::AmbienteDoParametro(par.Vazia() ? QVariant() : par.Campo(QStringLiteral("AMBIENTE")).Valor());

    TMDFeMontado r;
    r.DhEmissao = o.DhEmissao.isValid() ? o.DhEmissao : QDateTime::currentDateTime();
    r.DhEmissao = r.DhEmissao.addMSecs(-r.DhEmissao.time().msec());
    const int numero = Inteiro(x.m, "NUMERO_MDFE");
    r.CodigoNumerico = o.CodigoNumerico >= 1 ? QStringLiteral("%1").arg(o.CodigoNumerico, 8, 10, QLatin1Char('0'))
                                             : ChaveAcesso::CodigoNumerico(numero);
    const int tpEmis = o.Forma == TFormaEmissao::teContingencia ? 2 : 1;
    r.Chave = ChaveAcesso::Montar(QString::number(CodigoUFEmpresa(conexao, empresa)), r.DhEmissao.date(),
                                  LimparDocumento(Texto(x.empresa, "CNPJ")), QStringLiteral("58"), Inteiro(x.m, "SERIE"), numero,
                                  QString::number(tpEmis), r.CodigoNumerico);

    TEscritor e(r.Xml);
    e.w.writeStartDocument(QStringLiteral("1.0"));
    e.w.writeStartElement(QStringLiteral("MDFe"));
    e.w.writeDefaultNamespace(QStringLiteral("http://www.portalfiscal.inf.br/mdfe"));
    e.Abrir("infMDFe");
    e.w.writeAttribute(QStringLiteral("versao"), QStringLiteral("3.00"));
    e.w.writeAttribute(QStringLiteral("Id"), QStringLiteral("MDFe") + r.Chave);
    Ide(e, x, r, tpAmb, tpEmis);
    Emit(e, x.empresa);
    Rodo(e, x);
    InfDoc(e, x);
    if (x.cte) Seguros(e, x);
    ProdPred(e, x);
    Totais(e, x);
    AutXml(e, x);
    Adicionais(e, x);
    RespTec(e, x);
    e.Fechar();   // infMDFe
    e.Abrir("infMDFeSupl");
    e.Campo("qrCodMDFe", UrlQrCodeMDFe(tpAmb, r.Chave, tpEmis == 2 ? o.Certificado : nullptr));
    e.Fechar();
    e.w.writeEndElement();
    e.w.writeEndDocument();
    return r;
}

namespace EsquemaMDFe {
QString Pasta(const QString& pastaEsquemas) { return pastaEsquemas + QStringLiteral("/mdfe/PL_MDFe_300a/"); }

QStringList ValidarMDFe(xmlDoc* doc, const QString& pastaEsquemas, bool assinado) {
    QStringList erros = EsquemaFiscal::Validar(doc, Pasta(pastaEsquemas) + QStringLiteral("mdfe_v3.00.xsd"), assinado);
    if (xmlNode* rodo = BuscarXml(BuscarXml(RaizXml(doc), "infModal"), "rodo")) {
        TDocXml r = Isolar(rodo);
        erros += EsquemaFiscal::Validar(r.get(), Pasta(pastaEsquemas) + QStringLiteral("mdfeModalRodoviario_v3.00.xsd"));
    }
    return erros;
}

QStringList ValidarEvento(xmlDoc* doc, const QString& pastaEsquemas, const QString& xsdDetalhe, bool assinado) {
    QStringList erros = EsquemaFiscal::Validar(doc, Pasta(pastaEsquemas) + QStringLiteral("eventoMDFe_v3.00.xsd"), assinado);
    xmlNode* det = BuscarXml(RaizXml(doc), "detEvento");
    for (xmlNode* f = det ? det->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) {
            if (!xsdDetalhe.isEmpty()) {
                TDocXml r = Isolar(f);
                erros += EsquemaFiscal::Validar(r.get(), Pasta(pastaEsquemas) + xsdDetalhe);
            }
            break;
        }
    return erros;
}
}  // namespace EsquemaMDFe

QByteArray AssinarMDFe(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas) {
    return Assinar(xml, certificado, "infMDFe",
                   [&](xmlDoc* d, bool assinado) { return EsquemaMDFe::ValidarMDFe(d, pastaEsquemas, assinado); });
}

QByteArray AssinarEventoMDFe(const QByteArray& xml, const TCertificadoA1& certificado, const QString& pastaEsquemas,
                             const QString& xsdDetalhe) {
    return Assinar(xml, certificado, "infEvento", [&](xmlDoc* d, bool assinado) {
        return EsquemaMDFe::ValidarEvento(d, pastaEsquemas, xsdDetalhe, assinado);
    });
}
