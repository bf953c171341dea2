#include "fiscal/transport/DocumentoCTe.h"

#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/EscritaCTe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/XmlNFe.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {
using namespace EscritaCTe;

TParteCTe LerParte(TConexao& c, const char* tabela, int codigo, bool temContribuinte) {
    TParteCTe p;
    if (codigo <= 0) return p;
    TConsulta q(c, QStringLiteral("select * from %1 where CODIGO = :C").arg(QLatin1String(tabela)));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return p;
    p.Achada = true;
    p.Documento = Digitos(Texto(q, "CNPJ"));
    p.IE = Texto(q, "IE");
    p.Nome = Texto(q, "NOME");
    p.Endereco = Texto(q, "ENDERECO");
    p.Numero = Texto(q, "NUMERO");
    p.Bairro = Texto(q, "BAIRRO");
    p.Cidade = Texto(q, "CIDADE");
    p.UF = Texto(q, "UF").toUpper();
    p.CEP = Digitos(Texto(q, "CEP"));
    p.CodCidade = Inteiro(q, "ID_CIDADE");
    p.Pessoa = Texto(q, "PESSOA");
    if (temContribuinte) p.Contribuinte = Texto(q, "CONTRIBUINTE").toUpper();
    return p;
}

QString NomeCidade(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select DESCRICAO from CIDADE where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

void Emitente(TConexao& c, TDadosCTe& d) {
    LerEmitente(c, d, QStringLiteral("CT-e"));
    // The road CT-e writes the postal code only when it has its 8 digits.
    d.EmitCEP = Digitos(d.EmitCEP);
}

// ---------------------------------------------------------------- writing

void Endereco(TEscritor& e, const char* grupo, const TParteCTe& p) {
    e.Abrir(grupo);
    e.Campo("xLgr", Limpo(p.Endereco));
    e.Campo("nro", Limpo(p.Numero).isEmpty() ? QStringLiteral("S/N") : Limpo(p.Numero));
    e.Campo("xBairro", Limpo(p.Bairro));
    e.Campo("cMun", QString::number(p.CodCidade));
    e.Campo("xMun", Limpo(p.Cidade));
    if (p.CEP.size() == 8) e.Campo("CEP", p.CEP);
    e.Campo("UF", p.UF);
    e.Campo("cPais", QStringLiteral("1058"));
    e.Campo("xPais", QStringLiteral("Brasil"));
    e.Fechar();
}

void Documento(TEscritor& e, const QString& doc) { e.Campo(doc.size() == 11 ? "CPF" : "CNPJ", doc); }

bool Isento(const QString& ie) { return ie.trimmed().isEmpty() || ie.trimmed().toUpper() == QLatin1String("ISENTO"); }

struct TUnidade {
    const char* cUnid;
    const char* tpMed;
};
TUnidade UnidadeDaCarga(const QString& metragem) {
    static const TUnidade u[] = {{"00", "PESO CUBADO"}, {"01", "PESO BRUTO"}, {"02", "PESO BRUTO"},
                                 {"03", "UNIDADES"}, {"04", "LITRAGEM"}};
    bool ok = false;
    const int i = metragem.trimmed().toInt(&ok);
    if (!ok || i < 0 || i > 4) throw Excecao(QStringLiteral("Informe a Metragem"));
    return u[i];
}

int IndIEToma(const TDadosCTe& d, const TConfiguracaoCTe& c) {
    int ind = c.IndIEToma;
    if (d.Tomador == QLatin1String("0") && d.Remetente.Achada) ind = d.Remetente.Contribuinte == QLatin1String("S") ? 0 : 2;
    if (d.Tomador == QLatin1String("1") && d.Destinatario.Achada) ind = Isento(d.Destinatario.IE) ? 2 : 0;
    // The layout's codes are 1 contributor, 2 exempt, 9 not a contributor.
    return ind == 0 ? 1 : ind == 1 ? 2 : 9;
}

// CST 20 carries the base's reduction, which the layout wants above zero:
// the share of the service's value left out of the base.
Decimal ReducaoDaBase(const TDadosCTe& d) {
    if (d.ValorServico.EhZero() || !(d.Base < d.ValorServico) || d.Base < Decimal())
        throw Excecao(QStringLiteral("Com o CST 20 a base do ICMS tem de ser menor que o valor do serviço: a diferença é a "
                                     "redução da base."));
    return ArredondarPar((Decimal(1, 0) - d.Base.Dividido(d.ValorServico, 10)) * Decimal(100, 0), 2);
}

void Icms(TEscritor& e, const TDadosCTe& d) {
    const QString cst = d.Cst.trimmed();
    e.Abrir("ICMS");
    if (cst == QLatin1String("00")) {
        e.Abrir("ICMS00");
        e.Campo("CST", cst);
        e.Campo("vBC", Dec(d.Base, 2));
        e.Campo("pICMS", Dec(d.Aliquota, 2));
        e.Campo("vICMS", Dec(d.ValorIcms, 2));
    } else if (cst == QLatin1String("20")) {
        e.Abrir("ICMS20");
        e.Campo("CST", cst);
        e.Campo("pRedBC", Dec(ReducaoDaBase(d), 2));
        e.Campo("vBC", Dec(d.Base, 2));
        e.Campo("pICMS", Dec(d.Aliquota, 2));
        e.Campo("vICMS", Dec(d.ValorIcms, 2));
    } else if (cst == QLatin1String("40") || cst == QLatin1String("41") || cst == QLatin1String("51")) {
        e.Abrir("ICMS45");
        e.Campo("CST", cst);
    } else if (cst == QLatin1String("60")) {
        // The layout asks the retained base, value and rate with the CST.
        e.Abrir("ICMS60");
        e.Campo("CST", cst);
        e.Campo("vBCSTRet", Dec(d.Base, 2));
        e.Campo("vICMSSTRet", Dec(d.ValorIcms, 2));
        e.Campo("pICMSSTRet", Dec(d.Aliquota, 2));
    } else if (cst == QLatin1String("90")) {
        e.Abrir("ICMS90");
        e.Campo("CST", cst);
        e.Campo("vBC", Dec(d.Base, 2));
        e.Campo("pICMS", Dec(d.Aliquota, 2));
        e.Campo("vICMS", Dec(d.ValorIcms, 2));
        e.Campo("vCred", QStringLiteral("0.00"));
    }
    e.Fechar();
    e.Fechar();
}

QString Rntrc(const TDadosCTe& d, const TConfiguracaoCTe& c) {
    const QString r = c.RNTRC.trimmed().isEmpty() ? d.RntcVeiculo.trimmed().toUpper() : c.RNTRC.trimmed().toUpper();
    static const QRegularExpression oito(QStringLiteral("^[0-9]{8}$"));
    if (r == QLatin1String("ISENTO") || oito.match(r).hasMatch()) return r;
    throw Excecao(QStringLiteral("Informe o RNTRC do emitente (8 dígitos ou ISENTO) nos parâmetros do CT-e."));
}

void Recusas(const TDadosCTe& d) {
    if (d.Placa.trimmed().isEmpty()) throw Excecao(QStringLiteral("Informe a Placa"));
    static const QStringList csts = {"00", "20", "40", "41", "51", "60", "90"};
    if (d.Cst.trimmed().isEmpty()) throw Excecao(QStringLiteral("Informe o CST"));
    if (!csts.contains(d.Cst.trimmed()))
        throw Excecao(QStringLiteral("O CST %1 do ICMS não existe no CT-e: use 00, 20, 40, 41, 51, 60 ou 90.").arg(d.Cst.trimmed()));
    if (d.Itens.empty() && d.Finalidade == 0) throw Excecao(QStringLiteral("Informe os itens da NF-e"));
    if (d.CRT < 1 || d.CRT > 4)
        throw Excecao(QStringLiteral("Informe o regime tributário (CRT 1 a 4) no cadastro da empresa antes de emitir o CT-e."));
    if (d.Finalidade == 1 && Digitos(d.ChaveReferenciada).size() != 44)
        throw Excecao(QStringLiteral("Informe a chave do CT-e complementado (44 dígitos) na aba Chave Referenciada."));
    if (d.Documento != QLatin1String("S"))
        for (const TItemCTe& i : d.Itens)
            if (!ChaveAcesso::Valida(i.Chave.trimmed()))
                throw Excecao(QStringLiteral("A chave da NF-e do item %1 não é uma chave de acesso válida.").arg(i.Numero));
}
}  // namespace

Decimal ValorIcmsCTe(const QString& cst, const Decimal& base, const Decimal& aliquota) {
    if (cst.trimmed() != QLatin1String("00") && cst.trimmed() != QLatin1String("99")) return Decimal(0, 2);
    if (base.EhZero() || aliquota.EhZero()) return Decimal(0, 2);
    return ArredondarPar((base * aliquota).Dividido(Decimal(100, 0), 10), 2);
}

QString UrlQrCodeCTe(const QString& uf, int tpAmb, const QString& chave) {
    QString base;
    if (uf == QLatin1String("SP"))
        base = tpAmb == 1 ? QStringLiteral("https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode")
                          : QStringLiteral("https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode");
    else if (uf == QLatin1String("MG"))
        base = QStringLiteral("https://cte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml");
    else if (uf == QLatin1String("MS"))
        base = QStringLiteral("https://www.dfe.ms.gov.br/cte/qrcode");
    else if (uf == QLatin1String("MT"))
        base = QStringLiteral("https://www.sefaz.mt.gov.br/cte/qrcode");
    else if (uf == QLatin1String("PR"))
        base = QStringLiteral("https://www.fazenda.pr.gov.br/cte/qrcode");
    else
        base = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/cte/qrCode");
    return base + QStringLiteral("?chCTe=") + chave + QStringLiteral("&tpAmb=") + QString::number(tpAmb);
}

TDadosCTe CarregarDadosCTe(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select m.*, f.DESCRICAO as CFOP_DESCRICAO, v.RNTC as VEICULO_RNTC from CTE_MASTER m "
                                  "left join CFOP f on f.CODIGO = m.CFOP left join VEICULOS_CAVALO v on v.PLACA = m.FK_VEICULO "
                                  "where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O CT-e %1 não foi encontrado.").arg(codigo));
    TDadosCTe d;
    d.Codigo = codigo;
    d.Empresa = Inteiro(q, "FKEMPRESA");
    d.Numero = Inteiro(q, "NUMERO");
    d.Serie = Inteiro(q, "SERIE");
    d.Cfop = Inteiro(q, "CFOP");
    d.NatOp = Texto(q, "CFOP_DESCRICAO").left(50);
    d.Finalidade = Inteiro(q, "FINALIDADE");
    d.Documento = Texto(q, "DOCUMENTO").toUpper();
    d.Tomador = Texto(q, "TOMADOR");
    d.Metragem = Texto(q, "METRAGEM");
    d.Cst = Texto(q, "CST_ICMS");
    d.Situacao = Texto(q, "SITUACAO");
    d.CodMunIni = Inteiro(q, "CODMUNINI");
    d.CodMunFim = Inteiro(q, "CODMUNFIM");
    d.MunIni = NomeCidade(c, d.CodMunIni);
    d.MunFim = NomeCidade(c, d.CodMunFim);
    if (d.MunIni.isEmpty()) d.MunIni = Texto(q, "MUNICIPIOINI");
    if (d.MunFim.isEmpty()) d.MunFim = Texto(q, "MINICIPIOFIM");
    d.UFIni = Texto(q, "UFINI").toUpper();
    d.UFFim = Texto(q, "UFFIM").toUpper();
    d.ObsFisco = Texto(q, "OBS_FISCO");
    d.ObsContribuinte = Texto(q, "OBS_CONTRIBUINTE");
    d.ChaveReferenciada = Texto(q, "CHAVE_REFERENCIADA");
    d.Placa = Texto(q, "FK_VEICULO");
    d.RntcVeiculo = Texto(q, "VEICULO_RNTC");
    d.Recebido = Valor(q, "RECEBIDO");
    d.Qtd = Valor(q, "QTD");
    d.ValorServico = Valor(q, "VALOR_SERVICO");
    d.ValorCarga = Valor(q, "VALOR_CARGA");
    d.Aliquota = Valor(q, "ALIQUOTA_ICMS");
    d.Base = Valor(q, "BASE_ICMS");
    d.ValorIcms = Valor(q, "VALOR_ICMS");
    d.OutrosTributos = Valor(q, "OUTROS_TRIBUTOS");
    d.Remetente = LerParte(c, "CTE_REMETENTE", Inteiro(q, "FK_REMETENTE"), true);
    d.Destinatario = LerParte(c, "CTE_DESTINATARIO", Inteiro(q, "FK_DESTINATARIO"), false);
    TConsulta i(c, QStringLiteral("select NUMERO, DESCRICAO, CHAVE, TOTAL from CTE_DETALHE where FK_CTE_MASTER = :C order by CODIGO"));
    i.Param("C").ComoInteiro(codigo);
    i.Abrir();
    for (; !i.Eof(); i.Proximo()) {
        TItemCTe it;
        it.Numero = Inteiro(i, "NUMERO");
        it.Descricao = Texto(i, "DESCRICAO");
        it.Chave = Texto(i, "CHAVE");
        it.Total = Valor(i, "TOTAL");
        d.Itens.push_back(it);
    }
    Emitente(c, d);
    return d;
}

TCTeMontado MontarCTe(const TDadosCTe& d, const TConfiguracaoCTe& c, const TOpcoesCTe& o) {
    Recusas(d);
    const QString rntrc = Rntrc(d, c);
    const TUnidade unidade = UnidadeDaCarga(d.Metragem);
    TCTeMontado r;
    const int tpEmis = TipoEmissaoParaCodigo(o.Forma);
    IniciarChave(r, o, QDateTime::currentDateTime(), d.EmitCUF, d.EmitCNPJ, QStringLiteral("57"), d.Serie, d.Numero, tpEmis);
    const bool offline = o.Forma == TFormaEmissao::teContingencia;

    TEscritor e(r.Xml);
    e.w.writeStartDocument(QStringLiteral("1.0"));
    e.w.writeStartElement(QStringLiteral("CTe"));
    e.w.writeDefaultNamespace(QStringLiteral("http://www.portalfiscal.inf.br/cte"));
    e.Abrir("infCte");
    e.Atributo("versao", QStringLiteral("4.00"));
    e.Atributo("Id", QStringLiteral("CTe") + r.Chave);

    e.Abrir("ide");
    e.Campo("cUF", d.EmitCUF);
    e.Campo("cCT", r.CodigoNumerico);
    e.Campo("CFOP", QString::number(d.Cfop));
    e.Campo("natOp", Limpo(d.NatOp));
    e.Campo("mod", QStringLiteral("57"));
    e.Campo("serie", QString::number(d.Serie));
    e.Campo("nCT", QString::number(d.Numero));
    e.Campo("dhEmi", FormatarDataHoraUTC(r.DhEmissao));
    e.Campo("tpImp", QStringLiteral("1"));
    e.Campo("tpEmis", QString::number(tpEmis));
    e.Campo("cDV", r.Chave.right(1));
    e.Campo("tpAmb", QString::number(c.tpAmb));
    e.Campo("tpCTe", d.Finalidade == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    e.Campo("procEmi", QStringLiteral("0"));
    e.Campo("verProc", QStringLiteral("4.0"));
    e.Campo("cMunEnv", QString::number(d.EmitCodCidade));
    e.Campo("xMunEnv", Limpo(d.EmitCidade));
    e.Campo("UFEnv", d.EmitUF);
    e.Campo("modal", QStringLiteral("01"));
    e.Campo("tpServ", QStringLiteral("0"));
    e.Campo("cMunIni", QString::number(d.CodMunIni));
    e.Campo("xMunIni", Limpo(d.MunIni));
    e.Campo("UFIni", d.UFIni);
    e.Campo("cMunFim", QString::number(d.CodMunFim));
    e.Campo("xMunFim", Limpo(d.MunFim));
    e.Campo("UFFim", d.UFFim);
    e.Campo("retira", QStringLiteral("0"));
    e.Campo("indIEToma", QString::number(IndIEToma(d, c)));
    e.Abrir("toma3");
    e.Campo("toma", d.Tomador == QLatin1String("1") ? QStringLiteral("3") : QStringLiteral("0"));
    e.Fechar();
    // A CT-e sent to an SVC carries when and why it went into contingency, as
    // any emission type but normal must (the off-line form gets its pair when signed).
    if (SVCValidaParaDocumento(TDocumentoFiscal::dfCTe, o.Forma)) {
        const QString motivo = NormalizarJustificativa(o.MotivoContingencia);
        e.Campo("dhCont", FormatarDataHoraUTC(o.DhContingencia.isValid() ? o.DhContingencia : r.DhEmissao));
        e.Campo("xJust", motivo.size() >= 15 ? motivo : TextoSefazIndisponivel(TDocumentoFiscal::dfCTe, d.EmitUF));
    }
    e.Fechar();   // ide

    QString xObs = Limpo(d.ObsContribuinte);
    if (offline) xObs = (QStringLiteral("EMITIDO EM CONTINGÊNCIA OFF-LINE ") + xObs).trimmed();
    e.Abrir("compl");
    e.Abrir("fluxo");
    e.Campo("xOrig", Limpo(d.MunIni).left(15).trimmed());
    e.Campo("xDest", Limpo(d.MunFim).left(15).trimmed());
    e.Fechar();
    e.Opcional("xObs", xObs);
    if (!Limpo(d.ObsFisco).isEmpty()) {
        e.Abrir("ObsFisco");
        e.Atributo("xCampo", QStringLiteral("Fisco"));
        e.Campo("xTexto", Limpo(d.ObsFisco).left(60));
        e.Fechar();
    }
    e.Fechar();

    e.Abrir("emit");
    e.Campo("CNPJ", d.EmitCNPJ);
    e.Campo("IE", d.EmitIE);
    e.Campo("xNome", Limpo(d.Razao));
    e.Opcional("xFant", Limpo(d.Fantasia));
    e.Abrir("enderEmit");
    e.Campo("xLgr", Limpo(d.EmitEndereco));
    e.Campo("nro", Limpo(d.EmitNumero).isEmpty() ? QStringLiteral("S/N") : Limpo(d.EmitNumero));
    e.Opcional("xCpl", Limpo(d.EmitComplemento));
    e.Campo("xBairro", Limpo(d.EmitBairro));
    e.Campo("cMun", QString::number(d.EmitCodCidade));
    e.Campo("xMun", Limpo(d.EmitCidade));
    if (d.EmitCEP.size() == 8) e.Campo("CEP", d.EmitCEP);
    e.Campo("UF", d.EmitUF);
    if (d.EmitFone.size() >= 6) e.Campo("fone", d.EmitFone.left(14));
    e.Fechar();
    e.Campo("CRT", QString::number(d.CRT));
    e.Fechar();

    if (d.Remetente.Achada) {
        e.Abrir("rem");
        Documento(e, d.Remetente.Documento);
        if (d.Remetente.Contribuinte == QLatin1String("S") && !Digitos(d.Remetente.IE).isEmpty())
            e.Campo("IE", Digitos(d.Remetente.IE));
        e.Campo("xNome", Limpo(d.Remetente.Nome));
        e.Campo("xFant", Limpo(d.Remetente.Nome));
        Endereco(e, "enderReme", d.Remetente);
        e.Fechar();
    }
    if (d.Destinatario.Achada) {
        e.Abrir("dest");
        Documento(e, d.Destinatario.Documento);
        if (!Isento(d.Destinatario.IE) && !Digitos(d.Destinatario.IE).isEmpty()) e.Campo("IE", Digitos(d.Destinatario.IE));
        e.Campo("xNome", Limpo(d.Destinatario.Nome));
        Endereco(e, "enderDest", d.Destinatario);
        e.Fechar();
    }

    e.Abrir("vPrest");
    e.Campo("vTPrest", Dec(d.ValorServico, 2));
    e.Campo("vRec", Dec(d.Recebido, 2));
    e.Abrir("Comp");
    e.Campo("xNome", QStringLiteral("VALOR LIQUIDO"));
    e.Campo("vComp", Dec(d.ValorServico, 2));
    e.Fechar();
    e.Fechar();

    e.Abrir("imp");
    Icms(e, d);
    if (!d.OutrosTributos.EhZero()) e.Campo("vTotTrib", Dec(d.OutrosTributos, 2));
    e.Fechar();

    if (d.Finalidade == 1) {
        e.Abrir("infCteComp");
        e.Campo("chCTe", Digitos(d.ChaveReferenciada));
        e.Fechar();
    } else {
        e.Abrir("infCTeNorm");
        e.Abrir("infCarga");
        e.Campo("vCarga", Dec(d.ValorCarga, 2));
        // The predominant product is the first item's (not whichever row a grid showed).
        const QString proPred = d.Itens.empty() ? QString() : Limpo(d.Itens.front().Descricao).left(60);
        e.Campo("proPred", proPred.isEmpty() ? QStringLiteral("DIVERSOS") : proPred);
        e.Abrir("infQ");
        e.Campo("cUnid", QString::fromLatin1(unidade.cUnid));
        e.Campo("tpMed", QString::fromLatin1(unidade.tpMed));
        e.Campo("qCarga", Dec(d.Qtd, 4));
        e.Fechar();
        e.Fechar();
        e.Abrir("infDoc");
        for (const TItemCTe& i : d.Itens) {
            if (d.Documento == QLatin1String("S")) {
                e.Abrir("infOutros");
                e.Campo("tpDoc", QStringLiteral("00"));
                e.Opcional("descOutros", Limpo(i.Descricao).left(100));
                e.Campo("nDoc", QString::number(i.Numero));
                e.Campo("vDocFisc", Dec(i.Total, 2));
                e.Fechar();
            } else {
                e.Abrir("infNFe");
                e.Campo("chave", i.Chave.trimmed());
                e.Fechar();
            }
        }
        e.Fechar();
        e.Abrir("infModal");
        e.Atributo("versaoModal", QStringLiteral("4.00"));
        e.Abrir("rodo");
        e.Campo("RNTRC", rntrc);
        e.Fechar();
        e.Fechar();
        e.Fechar();   // infCTeNorm
    }

    EscreverRespTec(e, d, c, r.Chave);
    e.Fechar();   // infCte

    e.Abrir("infCTeSupl");
    e.Campo("qrCodCTe", UrlQrCodeCTe(d.EmitUF, c.tpAmb, r.Chave));
    e.Fechar();
    e.w.writeEndElement();
    e.w.writeEndDocument();
    return r;
}
