#include "fiscal/transport/cteos/DocumentoCTeOS.h"

#include "fiscal/rules/RegrasFiscais.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/EscritaCTe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/XmlNFe.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace {
using namespace EscritaCTe;


void Tomador(TConexao& c, int codigo, TTomadorCTeOS& t) {
    if (codigo <= 0) return;
    TConsulta q(c, QStringLiteral("select * from TOMADOR where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return;
    t.Achado = true;
    t.Documento = Digitos(Texto(q, "CNPJ"));
    t.IE = Texto(q, "IE");
    t.Razao = Texto(q, "RAZAO");
    t.Fantasia = Texto(q, "FANTASIA");
    t.Endereco = Texto(q, "ENDERECO");
    t.Numero = Texto(q, "NUMERO");
    t.Bairro = Texto(q, "BAIRRO");
    t.Municipio = Texto(q, "MUNICIPIO");
    t.UF = Texto(q, "UF").toUpper();
    t.CEP = Texto(q, "CEP");
    t.CodMun = Inteiro(q, "CODMUN");
}

void Transportador(TConexao& c, int codigo, TDadosCTeOS& d) {
    if (codigo <= 0) return;
    TConsulta q(c, QStringLiteral("select PLACA, RENAVAM, UFPLACA from TRANSPORTADORA where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) return;
    d.TemTransportador = true;
    d.Placa = Texto(q, "PLACA").toUpper().remove(QLatin1Char('-'));
    d.Renavam = Texto(q, "RENAVAM");
    d.UFPlaca = Texto(q, "UFPLACA").toUpper();
}

// The postal code as the layout's number: 8 digits, or a refusal naming whose it is.
QString Cep(const QString& cep, const QString& dono) {
    static const QRegularExpression oito(QStringLiteral("^[0-9]{8}$"));
    const QString c = cep.trimmed().remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    if (!oito.match(c).hasMatch())
        throw Excecao(QStringLiteral("O CEP %1 não é um número de 8 dígitos: corrija o cadastro antes de emitir o CT-e OS.").arg(dono));
    return c;
}

void Recusas(const TDadosCTeOS& d) {
    if (!d.Tomador.Achado) throw Excecao(QStringLiteral("Informe o Tomador do Serviço"));
    if (!d.TemTransportador) throw Excecao(QStringLiteral("Informe o Transportador"));
    if (d.Cfop <= 0) throw Excecao(QStringLiteral("Informe o CFOP"));
    if (d.CodMunIni <= 0) throw Excecao(QStringLiteral("Informe o Municipio de Origem"));
    if (d.CodMunFim <= 0) throw Excecao(QStringLiteral("Informe o Municipio de Destino"));
    if (TipoServicoCTeOS(d.TipoServico) == 0)
        throw Excecao(QStringLiteral("O CT-e OS leva só os tipos de serviço TranspPessoas, TranspValores e ExcessoBagagem: "
                                     "escolha um deles em Tipo de Serviço."));
    if (d.DescricaoServico.trimmed().isEmpty()) throw Excecao(QStringLiteral("Informe a descrição do serviço."));
    static const QRegularExpression taf(QStringLiteral("^[0-9]{12}$")), registro(QStringLiteral("^[0-9]{25}$"));
    const bool temTaf = !d.TAF.trimmed().isEmpty(), temRegistro = !d.RegistroEstadual.trimmed().isEmpty();
    if (temTaf == temRegistro)
        throw Excecao(QStringLiteral("Informe o TAF ou o Nº Registro Estadual do fretamento: um dos dois, não os dois."));
    if (temTaf && !taf.match(d.TAF.trimmed()).hasMatch())
        throw Excecao(QStringLiteral("O TAF tem 12 dígitos (termo de autorização de fretamento)."));
    if (temRegistro && !registro.match(d.RegistroEstadual.trimmed()).hasMatch())
        throw Excecao(QStringLiteral("O Nº Registro Estadual tem 25 dígitos."));
    if (d.CRT < 1 || d.CRT > 4)
        throw Excecao(QStringLiteral("Informe o regime tributário (CRT 1 a 4) no cadastro da empresa antes de emitir o CT-e OS."));
}

void Ide(TEscritor& e, const TDadosCTeOS& d, const TConfiguracaoCTe& c, const TCTeMontado& r) {
    e.Abrir("ide");
    e.Campo("cUF", d.EmitCUF);
    e.Campo("cCT", r.CodigoNumerico);
    e.Campo("CFOP", QString::number(d.Cfop));
    e.Campo("natOp", QStringLiteral("PRESTACAO SERVICO TRANSPORTE"));
    e.Campo("mod", QStringLiteral("67"));
    e.Campo("serie", QString::number(d.Serie));
    e.Campo("nCT", QString::number(d.Numero));
    e.Campo("dhEmi", FormatarDataHoraUTC(r.DhEmissao));
    e.Campo("tpImp", QStringLiteral("1"));
    e.Campo("tpEmis", QStringLiteral("1"));
    e.Campo("cDV", r.Chave.right(1));
    e.Campo("tpAmb", QString::number(c.tpAmb));
    e.Campo("tpCTe", QStringLiteral("0"));
    e.Campo("procEmi", QStringLiteral("0"));
    e.Campo("verProc", QStringLiteral("4.0"));
    e.Campo("cMunEnv", QString::number(d.EmitCodCidade));
    e.Campo("xMunEnv", Limpo(d.EmitCidade));
    e.Campo("UFEnv", d.EmitUF);
    e.Campo("modal", QStringLiteral("01"));
    e.Campo("tpServ", QString::number(TipoServicoCTeOS(d.TipoServico)));
    // Every taker gets the configuration's contributor kind (1, 2 or 9 in the layout).
    e.Campo("indIEToma", c.IndIEToma == 1 ? QStringLiteral("2") : c.IndIEToma == 2 ? QStringLiteral("9") : QStringLiteral("1"));
    // The start and the end are optional groups of the layout: a city without its state is left out.
    if (!d.UFIni.trimmed().isEmpty()) {
        e.Campo("cMunIni", QString::number(d.CodMunIni));
        e.Campo("xMunIni", Limpo(d.MunIni));
        e.Campo("UFIni", d.UFIni);
    }
    if (!d.UFFim.trimmed().isEmpty()) {
        e.Campo("cMunFim", QString::number(d.CodMunFim));
        e.Campo("xMunFim", Limpo(d.MunFim));
        e.Campo("UFFim", d.UFFim);
    }
    e.Fechar();
}

void Emit(TEscritor& e, const TDadosCTeOS& d) {
    e.Abrir("emit");
    e.Campo("CNPJ", d.EmitCNPJ);
    e.Campo("IE", d.EmitIE);
    e.Campo("xNome", Limpo(d.Razao));
    e.Opcional("xFant", Limpo(d.Fantasia), 2);
    e.Abrir("enderEmit");
    e.Campo("xLgr", Limpo(d.EmitEndereco));
    e.Campo("nro", Limpo(d.EmitNumero).isEmpty() ? QStringLiteral("S/N") : Limpo(d.EmitNumero));
    e.Campo("xBairro", Limpo(d.EmitBairro));
    e.Campo("cMun", QString::number(d.EmitCodCidade));
    e.Campo("xMun", Limpo(d.EmitCidade));
    e.Campo("CEP", Cep(d.EmitCEP, QStringLiteral("da empresa")));
    e.Campo("UF", d.EmitUF);
    if (d.EmitFone.size() >= 6) e.Campo("fone", d.EmitFone.left(14));
    e.Fechar();
    e.Campo("CRT", QString::number(d.CRT));
    e.Fechar();
}

void Toma(TEscritor& e, const TTomadorCTeOS& t) {
    e.Abrir("toma");
    e.Campo(t.Documento.size() == 11 ? "CPF" : "CNPJ", t.Documento);
    const QString ie = t.IE.trimmed().toUpper() == QLatin1String("ISENTO") ? QStringLiteral("ISENTO") : Digitos(t.IE);
    e.Opcional("IE", ie);
    e.Campo("xNome", Limpo(t.Razao));
    e.Opcional("xFant", Limpo(t.Fantasia), 2);
    e.Abrir("enderToma");
    e.Campo("xLgr", Limpo(t.Endereco));
    e.Campo("nro", Limpo(t.Numero).isEmpty() ? QStringLiteral("S/N") : Limpo(t.Numero));
    e.Campo("xBairro", Limpo(t.Bairro));
    e.Campo("cMun", QString::number(t.CodMun));
    e.Campo("xMun", Limpo(t.Municipio));
    e.Campo("CEP", Cep(t.CEP, QStringLiteral("do tomador")));
    e.Campo("UF", t.UF);
    e.Campo("cPais", QStringLiteral("1058"));
    e.Campo("xPais", QStringLiteral("BRASIL"));
    e.Fechar();
    e.Fechar();
}

void Imp(TEscritor& e, const TDadosCTeOS& d) {
    const QString zero = QStringLiteral("0.00");
    e.Abrir("imp");
    e.Abrir("ICMS");
    // A trip that starts in another state owes that state's ICMS.
    if (!d.UFIni.trimmed().isEmpty() && d.UFIni.trimmed() != d.EmitUF) {
        e.Abrir("ICMSOutraUF");
        e.Campo("CST", QStringLiteral("90"));
        e.Campo("vBCOutraUF", zero);
        e.Campo("pICMSOutraUF", zero);
        e.Campo("vICMSOutraUF", zero);
    } else {
        e.Abrir("ICMS90");
        e.Campo("CST", QStringLiteral("90"));
        e.Campo("vBC", zero);
        e.Campo("pICMS", zero);
        e.Campo("vICMS", zero);
        e.Campo("vCred", zero);
    }
    e.Fechar();
    e.Fechar();
    e.Campo("vTotTrib", Dec(d.TotalTributos, 2));
    e.Campo("infAdFisco", TextoLeiTransparenciaCTeOS(d.TotalTributos));
    e.Abrir("infTribFed");
    e.Campo("vPIS", Dec(d.PIS, 2));
    e.Campo("vCOFINS", Dec(d.COFINS, 2));
    e.Campo("vIR", Dec(d.IR, 2));
    e.Campo("vINSS", Dec(d.INSS, 2));
    e.Campo("vCSLL", Dec(d.CSLL, 2));
    e.Fechar();
    e.Fechar();
}

void Normal(TEscritor& e, const TDadosCTeOS& d, const QDateTime& agora) {
    e.Abrir("infCTeNorm");
    e.Abrir("infServico");
    e.Campo("xDescServ", Limpo(d.DescricaoServico).left(30));
    e.Abrir("infQ");
    e.Campo("qCarga", Dec(d.Qtd, 4));
    e.Fechar();
    e.Fechar();
    // The service taker answers for the insurance, whatever RESPSEG says.
    e.Abrir("seg");
    e.Campo("respSeg", QStringLiteral("5"));
    e.Opcional("xSeg", Limpo(d.Seguradora).left(30));
    e.Opcional("nApol", Limpo(d.Apolice).left(20));
    e.Fechar();
    e.Abrir("infModal");
    e.Atributo("versaoModal", QStringLiteral("4.00"));
    e.Abrir("rodoOS");
    // The layout takes one of the two: exactly the one the row holds.
    if (!d.TAF.trimmed().isEmpty()) e.Campo("TAF", d.TAF.trimmed());
    else e.Campo("NroRegEstadual", d.RegistroEstadual.trimmed());
    if (!d.Placa.isEmpty()) {
        e.Abrir("veic");
        e.Campo("placa", d.Placa);
        const QString renavam = Digitos(d.Renavam);
        if (renavam.size() >= 9 && renavam.size() <= 11) e.Campo("RENAVAM", renavam);
        if (d.UFPlaca.size() == 2) e.Campo("UF", d.UFPlaca);
        e.Fechar();
    }
    e.Abrir("infFretamento");
    e.Campo("tpFretamento", QStringLiteral("1"));
    e.Campo("dhViagem", FormatarDataHoraUTC(agora));
    e.Fechar();
    e.Fechar();
    e.Fechar();
    e.Fechar();
}

}  // namespace

int TipoServicoCTeOS(int t) { return t >= 5 && t <= 7 ? t + 1 : 0; }

QString TextoLeiTransparenciaCTeOS(const Decimal& total) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("Lei da Transparencia: O valor aproximado de tributos incidentes sobre o preço deste servico é de R$") +
           br.toString(ArredondarPar(total, 2).ParaDouble(), 'f', 2) + QStringLiteral(" Fonte: IBPT");
}

TDadosCTeOS CarregarDadosCTeOS(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select * from CTE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || Inteiro(q, "MODELO") != 67) throw Excecao(QStringLiteral("O CT-e OS %1 não foi encontrado.").arg(codigo));
    TDadosCTeOS d;
    d.Codigo = codigo;
    d.Empresa = Inteiro(q, "FKEMPRESA");
    d.Numero = Inteiro(q, "NUMERO");
    d.Serie = Inteiro(q, "SERIE");
    d.Cfop = Inteiro(q, "CFOP");
    d.TipoServico = Inteiro(q, "TIPOSERVICO");
    d.Situacao = Texto(q, "SITUACAO");
    d.Chave = Texto(q, "CHAVE");
    d.CodMunIni = Inteiro(q, "CODMUNINI");
    d.MunIni = Texto(q, "MUNICIPIOINI");
    d.UFIni = Texto(q, "UFINI").toUpper();
    d.CodMunFim = Inteiro(q, "CODMUNFIM");
    d.MunFim = Texto(q, "MINICIPIOFIM");
    d.UFFim = Texto(q, "UFFIM").toUpper();
    d.DescricaoServico = Texto(q, "DESCRICAOSERVICO");
    d.Seguradora = Texto(q, "XSEG");
    d.Apolice = Texto(q, "NAPOLICE");
    d.TAF = Texto(q, "TAF");
    d.RegistroEstadual = Texto(q, "NROREGESTADUAL");
    d.Qtd = Valor(q, "QTD");
    d.Total = Valor(q, "TOTAL");
    d.Recebido = Valor(q, "RECEBIDO");
    d.PIS = Valor(q, "VPIS");
    d.COFINS = Valor(q, "VCOFINS");
    d.IR = Valor(q, "VIR");
    d.INSS = Valor(q, "VINSS");
    d.CSLL = Valor(q, "VCLSS");
    d.TotalTributos = Valor(q, "VTOTTIRB");
    Tomador(c, Inteiro(q, "FKTOMADOR"), d.Tomador);
    Transportador(c, Inteiro(q, "FKTRANSPORTADOR"), d);
    LerEmitente(c, d, QStringLiteral("CT-e OS"));
    return d;
}

TCTeMontado MontarCTeOS(const TDadosCTeOS& d, const TConfiguracaoCTe& c, const TOpcoesCTe& o) {
    Recusas(d);
    TCTeMontado r;
    const QDateTime agora = QDateTime::currentDateTime();
    IniciarChave(r, o, agora, d.EmitCUF, d.EmitCNPJ, QStringLiteral("67"), d.Serie, d.Numero, 1);
    TEscritor e(r.Xml);
    e.w.writeStartDocument(QStringLiteral("1.0"));
    e.w.writeStartElement(QStringLiteral("CTeOS"));
    e.w.writeDefaultNamespace(QStringLiteral("http://www.portalfiscal.inf.br/cte"));
    e.Atributo("versao", QStringLiteral("4.00"));
    e.Abrir("infCte");
    e.Atributo("versao", QStringLiteral("4.00"));
    e.Atributo("Id", QStringLiteral("CTe") + r.Chave);
    Ide(e, d, c, r);
    Emit(e, d);
    Toma(e, d.Tomador);
    e.Abrir("vPrest");
    e.Campo("vTPrest", Dec(d.Total, 2));
    e.Campo("vRec", Dec(d.Recebido, 2));
    e.Fechar();
    Imp(e, d);
    Normal(e, d, r.DhEmissao);
    EscreverRespTec(e, d, c, r.Chave);
    e.Fechar();   // infCte
    e.Abrir("infCTeSupl");
    e.Campo("qrCodCTe", UrlQrCodeCTe(d.EmitUF, c.tpAmb, r.Chave));
    e.Fechar();
    e.w.writeEndElement();
    e.w.writeEndDocument();
    return r;
}
