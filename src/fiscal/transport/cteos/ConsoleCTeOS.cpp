#include "fiscal/transport/cteos/ConsoleCTeOS.h"

#include "core/data/Formatacao.h"
#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/AssinaturaCTe.h"
#include "fiscal/transport/ComponenteCTe.h"
#include "fiscal/transport/ContingenciaCTe.h"
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/EscritaCTe.h"
#include "fiscal/transport/NumeracaoCTe.h"
#include "fiscal/transport/cteos/DacteCTeOS.h"
#include "fiscal/transport/cteos/DocumentoCTeOS.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ClienteCTe.h"
#include "platform/fiscal/Xml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
const Decimal kMaximo = Decimal(9999999999999LL, 0);   // the layout's 13 integer digits

using EscritaCTe::Inteiro;
using EscritaCTe::Texto;

QString Digitado(const TConsulta& q, const char* campo) {
    const QString c = QString::fromLatin1(campo);
    const Decimal v = q.Campo(c).EhNulo() ? Decimal(0, 2) : q.Campo(c).ComoDecimal();
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.ParaDouble(), 'f', QByteArray(campo) == "QTD" ? 3 : 2);
}

struct TLinhaOS {
    int Numero = 0, Empresa = 0, Modelo = 0;
    QString Serie, Situacao, Chave, Xml, Protocolo;
};

TLinhaOS LerLinha(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select NUMERO, FKEMPRESA, SERIE, SITUACAO, CHAVE, XML, PROTOCOLO, COALESCE(MODELO, 57) as MODELO "
                                  "from CTE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || Inteiro(q, "MODELO") != 67) throw Excecao(QStringLiteral("O CT-e OS %1 não foi encontrado.").arg(codigo));
    TLinhaOS l;
    l.Numero = Inteiro(q, "NUMERO");
    l.Empresa = Inteiro(q, "FKEMPRESA");
    l.Serie = Texto(q, "SERIE");
    l.Situacao = Texto(q, "SITUACAO");
    l.Chave = Texto(q, "CHAVE");
    l.Xml = q.Campo(QStringLiteral("XML")).EhNulo() ? QString() : q.Campo(QStringLiteral("XML")).ComoTexto();
    l.Protocolo = Texto(q, "PROTOCOLO");
    l.Modelo = 67;
    return l;
}

void Atualizar(TConexao& c, int codigo, const QString& sets, const std::function<void(TConsulta&)>& preencher) {
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("update CTE_MASTER set %1 where CODIGO = :CODIGO").arg(sets), &tr);
        preencher(u);
        u.Param("CODIGO").ComoInteiro(codigo);
        u.Executar();
    });
}

QByteArray SemDeclaracao(const QByteArray& xml) {
    QByteArray x = xml.trimmed();
    if (x.startsWith("<?xml")) x = x.mid(x.indexOf("?>") + 2).trimmed();
    return x;
}
// The CTeOS of a text (itself, or inside a cteOSProc).
QByteArray SoOCTeOS(const QByteArray& xml) {
    const qsizetype i = xml.indexOf("<CTeOS");
    const qsizetype j = xml.indexOf("</CTeOS>");
    return i < 0 || j < 0 ? SemDeclaracao(xml) : xml.mid(i, j + 8 - i);
}
QByteArray ComProtocoloOS(const QByteArray& cteOS, const QByteArray& protCTe) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteOSProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" +
           SoOCTeOS(cteOS) + SemDeclaracao(protCTe) + "</cteOSProc>";
}

bool Autorizado(int cStat) { return cStat == 100 || cStat == 150; }
bool Denegado(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

// The authorisation stored: key, protocol, the cteOSProc, '2', today and now.
void GravarAutorizacao(TConexao& c, int codigo, const QByteArray& assinado, const TRespostaCTe& r, TResultadoCTeOS& res) {
    const QDateTime agora = Relogio::Agora();
    res.Chave = r.protocolo.chNFe;
    res.Protocolo = r.protocolo.nProt.trimmed();
    res.cStat = r.protocolo.cStat;
    res.xMotivo = r.protocolo.xMotivo;
    const QString xml = QString::fromUtf8(ComProtocoloOS(assinado, r.protocolo.xml));
    Atualizar(c, codigo, QStringLiteral("SITUACAO = '2', CHAVE = :K, XML = :X, PROTOCOLO = :P, DATA = :D, HORA = :H, "
                                        "ENVIO_SEM_RESPOSTA = NULL"),
              [&](TConsulta& u) {
                  u.Param("K").ComoTexto(res.Chave);
                  u.Param("X").ComoTexto(xml);
                  u.Param("P").ComoTexto(res.Protocolo.left(30));
                  u.Param("D").ComoData(agora.date());
                  u.Param("H").ComoTexto(agora.time().toString(QStringLiteral("HH:mm:ss")));
              });
    LogInfo(kFiscal, QStringLiteral("CT-e OS: autorizado"), QStringLiteral("chave ") + res.Chave + QStringLiteral(" protocolo ") + res.Protocolo);
}

void GuardarXmlEmDisco(const TComponenteCTe& comp, const QString& chave, const QString& xml) {
    const QString pasta = comp.Config().PathCTe.trimmed();
    if (pasta.isEmpty() || !ChaveAcesso::Conferida(chave)) return;
    QDir().mkpath(pasta);
    QFile f(QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-cte.xml"))));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml.toUtf8()) < 0)
        LogAviso(kFiscal, QStringLiteral("CT-e OS: XML nao gravado em disco"), f.fileName());
}

// The key asked at the authority; the answer, or cStat 0 with the error when none came.
TRespostaCTe Consultar(TComponenteCTe& comp, const QString& chave, QString& erro) {
    try {
        return comp.Cliente().ConsultarProtocolo(chave);
    } catch (const std::exception& e) {
        erro = MensagemDaExcecao(e);
        LogAviso(kFiscal, QStringLiteral("CT-e OS: consulta da chave sem resposta"), QStringLiteral("chave %1 | %2").arg(chave, erro));
        return {};
    }
}

void ConferirValor(const QString& rotulo, const QString& digitado, TRecusaCTeOS& r, const QString& campo) {
    if (!r.Aceito() || digitado.trimmed().isEmpty()) return;
    const std::optional<Decimal> v = Decimal::LerDigitado(digitado);
    if (!v) r = {QStringLiteral("Valor inválido"), QStringLiteral("%1: digite um número, como 1.500,50.").arg(rotulo), campo};
    else if (*v < Decimal()) r = {QStringLiteral("Valor inválido"), QStringLiteral("%1 não pode ser negativo.").arg(rotulo), campo};
    else if (*v > kMaximo) r = {QStringLiteral("Valor inválido"), QStringLiteral("%1 grande demais.").arg(rotulo), campo};
}
Decimal ValorDigitado(const QString& digitado, int casas) {
    return Decimal::LerDigitado(digitado).value_or(Decimal()).Arredondado(casas);
}
void ConferirTexto(const QString& rotulo, const QString& s, int maximo, TRecusaCTeOS& r, const QString& campo) {
    if (r.Aceito() && s.trimmed().size() > maximo)
        r = {QStringLiteral("Valor inválido"), QStringLiteral("%1: no máximo %2 caracteres.").arg(rotulo).arg(maximo), campo};
}
void ConferirDigitos(const QString& rotulo, const QString& s, int tamanho, TRecusaCTeOS& r, const QString& campo) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    if (r.Aceito() && !s.trimmed().isEmpty() && (s.trimmed().size() != tamanho || !digitos.match(s.trimmed()).hasMatch()))
        r = {QStringLiteral("Valor inválido"), QStringLiteral("%1: %2 dígitos.").arg(rotulo).arg(tamanho), campo};
}

TRecusaCTeOS Conferir(const TCTeOSEdicao& e) {
    const QString falta = QStringLiteral("Falta preencher");
    if (e.Tomador <= 0) return {falta, QStringLiteral("Informe o Tomador do Serviço"), QStringLiteral("FKTOMADOR")};
    if (e.Transportador <= 0) return {falta, QStringLiteral("Informe o Transportador"), QStringLiteral("FKTRANSPORTADOR")};
    if (e.Cfop <= 0) return {falta, QStringLiteral("Informe o CFOP"), QStringLiteral("CFOP")};
    if (e.CodMunIni <= 0) return {falta, QStringLiteral("Informe o Municipio de Origem"), QStringLiteral("CODMUNINI")};
    if (e.CodMunFim <= 0) return {falta, QStringLiteral("Informe o Municipio de Destino"), QStringLiteral("CODMUNFIM")};
    TRecusaCTeOS r;
    if (e.Numero <= 0 || e.Numero > 999999999)
        r = {QStringLiteral("Valor inválido"), QStringLiteral("O número do CT-e vai de 1 a 999999999."), QStringLiteral("NUMERO")};
    if (r.Aceito() && (e.TipoServico < 0 || e.TipoServico > 7))
        r = {QStringLiteral("Valor inválido"), QStringLiteral("Escolha o Tipo de Serviço da lista."), QStringLiteral("TIPOSERVICO")};
    if (r.Aceito() && (e.RespSeg < 0 || e.RespSeg > 5))
        r = {QStringLiteral("Valor inválido"), QStringLiteral("Escolha o Responsavel Seguro da lista."), QStringLiteral("RESPSEG")};
    ConferirTexto(QStringLiteral("Descrição do Serviço"), e.DescricaoServico, 30, r, QStringLiteral("DESCRICAOSERVICO"));
    ConferirTexto(QStringLiteral("Seguradora"), e.Seguradora, 30, r, QStringLiteral("XSEG"));
    ConferirTexto(QStringLiteral("Nº Apólice"), e.Apolice, 20, r, QStringLiteral("NAPOLICE"));
    ConferirDigitos(QStringLiteral("TAF"), e.TAF, 12, r, QStringLiteral("TAF"));
    ConferirDigitos(QStringLiteral("Nº Registro Estadual"), e.RegistroEstadual, 25, r, QStringLiteral("NROREGESTADUAL"));
    ConferirValor(QStringLiteral("Quantidade"), e.Quantidade, r, QStringLiteral("QTD"));
    ConferirValor(QStringLiteral("Total Serviço"), e.Total, r, QStringLiteral("TOTAL"));
    ConferirValor(QStringLiteral("Valor à Receber"), e.Recebido, r, QStringLiteral("RECEBIDO"));
    ConferirValor(QStringLiteral("Valor Cofins"), e.Cofins, r, QStringLiteral("VCOFINS"));
    ConferirValor(QStringLiteral("Valor Pis"), e.Pis, r, QStringLiteral("VPIS"));
    ConferirValor(QStringLiteral("Valor INSS"), e.Inss, r, QStringLiteral("VINSS"));
    ConferirValor(QStringLiteral("Valor IR"), e.Ir, r, QStringLiteral("VIR"));
    ConferirValor(QStringLiteral("Totais de Tributo"), e.TotalTributos, r, QStringLiteral("VTOTTIRB"));
    ConferirValor(QStringLiteral("Valor CLSS"), e.Clss, r, QStringLiteral("VCLSS"));
    return r;
}
}  // namespace

QString TextoSituacaoCTeOS(const QString& s) {
    static const QStringList textos = {"ABERTA", "TRANSMITIDA", "CANCELADA", "DUPLICIDADE", "INUTILIZADA", "DENEGADA"};
    const int i = s.trimmed().toInt() - 1;
    return i >= 0 && i < textos.size() ? textos[i] : QString();
}

const QStringList& TiposServicoCTeOS() {
    static const QStringList t = {"Normal",     "Subcontratacao", "Redespacho",    "Intermediario",
                                  "Multimodal", "TranspPessoas",  "TranspValores", "ExcessoBagagem "};
    return t;
}

const QStringList& ResponsaveisSeguroCTeOS() {
    static const QStringList t = {"Remetente", "Expedidor", "Recebedor", "Destinatario", "EmitenteCTe", "TomadorServico"};
    return t;
}

TCTeOSEdicao LerCTeOS(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select * from CTE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || Inteiro(q, "MODELO") != 67) throw Excecao(QStringLiteral("O CT-e OS %1 não foi encontrado.").arg(codigo));
    TCTeOSEdicao e;
    e.Codigo = codigo;
    e.Empresa = Inteiro(q, "FKEMPRESA");
    e.Serie = Inteiro(q, "SERIE");
    e.Numero = Inteiro(q, "NUMERO");
    e.Tomador = Inteiro(q, "FKTOMADOR");
    e.Transportador = Inteiro(q, "FKTRANSPORTADOR");
    e.Cfop = Inteiro(q, "CFOP");
    e.CodMunIni = Inteiro(q, "CODMUNINI");
    e.CodMunFim = Inteiro(q, "CODMUNFIM");
    e.TipoServico = Inteiro(q, "TIPOSERVICO");
    e.RespSeg = Inteiro(q, "RESPSEG");
    e.Situacao = Texto(q, "SITUACAO");
    e.MunIni = Texto(q, "MUNICIPIOINI");
    e.UFIni = Texto(q, "UFINI");
    e.MunFim = Texto(q, "MINICIPIOFIM");
    e.UFFim = Texto(q, "UFFIM");
    e.DescricaoServico = Texto(q, "DESCRICAOSERVICO");
    e.Apolice = Texto(q, "NAPOLICE");
    e.Seguradora = Texto(q, "XSEG");
    e.TAF = Texto(q, "TAF");
    e.RegistroEstadual = Texto(q, "NROREGESTADUAL");
    e.Quantidade = Digitado(q, "QTD");
    e.Total = Digitado(q, "TOTAL");
    e.Recebido = Digitado(q, "RECEBIDO");
    e.Cofins = Digitado(q, "VCOFINS");
    e.Pis = Digitado(q, "VPIS");
    e.Inss = Digitado(q, "VINSS");
    e.Ir = Digitado(q, "VIR");
    e.TotalTributos = Digitado(q, "VTOTTIRB");
    e.Clss = Digitado(q, "VCLSS");
    return e;
}

TRecusaCTeOS GravarCTeOS(TConexao& c, const TCTeOSEdicao& e) {
    TRecusaCTeOS r = Conferir(e);
    if (!r.Aceito()) return r;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        // The series' counter held: nobody numbers while a typed number is checked and written.
        TNumeracaoCTe::SegurarSerie(c, tr, e.Empresa, QString::number(e.Serie));
        TConsulta s(c, QStringLiteral("select SITUACAO from CTE_MASTER where CODIGO = :C"), &tr);
        s.Param("C").ComoInteiro(e.Codigo);
        s.Abrir();
        if (s.Vazia() || s.Campo(0).ComoTexto().trimmed() != QLatin1String("1")) {
            r = {QStringLiteral("Atenção"), QStringLiteral("CTe não pode ser alterado!"), QString()};
            return;
        }
        TConsulta d(c, QStringLiteral("select first 1 CODIGO from CTE_MASTER where FKEMPRESA = :E and SERIE = :S and NUMERO = :N "
                                      "and CODIGO <> :C"), &tr);
        d.Param("E").ComoInteiro(e.Empresa);
        d.Param("S").ComoInteiro(e.Serie);
        d.Param("N").ComoInteiro(e.Numero);
        d.Param("C").ComoInteiro(e.Codigo);
        d.Abrir();
        if (!d.Vazia()) {
            r = {QStringLiteral("Atenção"), QStringLiteral("Já existe CT-e com esta numeração!"), QStringLiteral("NUMERO")};
            return;
        }
        TConsulta u(c, QStringLiteral(
                           "update CTE_MASTER set NUMERO = :NUM, FKTOMADOR = :TO, FKTRANSPORTADOR = :TR, CFOP = :CF, "
                           "CODMUNINI = :CI, MUNICIPIOINI = :MI, UFINI = :UI, CODMUNFIM = :CFI, MINICIPIOFIM = :MF, UFFIM = :UF, "
                           "DESCRICAOSERVICO = :DS, QTD = :Q, TIPOSERVICO = :TS, TOTAL = :T, RECEBIDO = :R, VCOFINS = :VC, "
                           "VPIS = :VP, VINSS = :VN, VIR = :VI, VTOTTIRB = :VT, VCLSS = :VS, RESPSEG = :RS, NAPOLICE = :AP, "
                           "XSEG = :SG, TAF = :TAF, NROREGESTADUAL = :RE where CODIGO = :C and SITUACAO = '1'"), &tr);
        u.Param("NUM").ComoInteiro(e.Numero);
        u.Param("TO").ComoInteiro(e.Tomador);
        u.Param("TR").ComoInteiro(e.Transportador);
        u.Param("CF").ComoInteiro(e.Cfop);
        u.Param("CI").ComoInteiro(e.CodMunIni);
        u.Param("MI").ComoTexto(e.MunIni.trimmed().left(40));
        u.Param("UI").ComoTexto(e.UFIni.trimmed().toUpper().left(2));
        u.Param("CFI").ComoInteiro(e.CodMunFim);
        u.Param("MF").ComoTexto(e.MunFim.trimmed().left(40));
        u.Param("UF").ComoTexto(e.UFFim.trimmed().toUpper().left(2));
        u.Param("DS").ComoTexto(e.DescricaoServico.trimmed());
        u.Param("Q").ComoDecimal(ValorDigitado(e.Quantidade, 3));
        u.Param("TS").ComoInteiro(e.TipoServico);
        u.Param("T").ComoDecimal(ValorDigitado(e.Total, 2));
        u.Param("R").ComoDecimal(ValorDigitado(e.Recebido, 2));
        u.Param("VC").ComoDecimal(ValorDigitado(e.Cofins, 2));
        u.Param("VP").ComoDecimal(ValorDigitado(e.Pis, 2));
        u.Param("VN").ComoDecimal(ValorDigitado(e.Inss, 2));
        u.Param("VI").ComoDecimal(ValorDigitado(e.Ir, 2));
        u.Param("VT").ComoDecimal(ValorDigitado(e.TotalTributos, 2));
        u.Param("VS").ComoDecimal(ValorDigitado(e.Clss, 2));
        u.Param("RS").ComoInteiro(e.RespSeg);
        u.Param("AP").ComoTexto(e.Apolice.trimmed());
        u.Param("SG").ComoTexto(e.Seguradora.trimmed());
        u.Param("TAF").ComoTexto(e.TAF.trimmed());
        u.Param("RE").ComoTexto(e.RegistroEstadual.trimmed());
        u.Param("C").ComoInteiro(e.Codigo);
        u.Executar();
    });
    if (r.Aceito()) LogInfo(QStringLiteral("CTe"), QStringLiteral("CT-e OS gravado"), QStringLiteral("codigo %1 | numero %2").arg(e.Codigo).arg(e.Numero));
    return r;
}

std::vector<TOpcaoCTe> TomadoresCTeOS(TConexao& c) {
    TConsulta q(c, QStringLiteral("select CODIGO, RAZAO, UF from TOMADOR order by RAZAO"));
    q.Abrir();
    std::vector<TOpcaoCTe> r;
    for (; !q.Eof(); q.Proximo()) r.push_back({Texto(q, "CODIGO"), Texto(q, "RAZAO"), Texto(q, "UF")});
    return r;
}

std::unique_ptr<TConsulta> ListarCTeOS(TConexao& c, const TFiltroConsoleCTe& f) {
    TBuscaListaCTe b;
    b.colunas = {{QStringLiteral("Número"), QStringLiteral("NUMERO")},       {QStringLiteral("Data"), QStringLiteral("DATA")},
                 {QStringLiteral("Chave"), QStringLiteral("CHAVE")},         {QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO")},
                 {QStringLiteral("Total"), QStringLiteral("TOTAL")},         {QStringLiteral("Situação"), QStringLiteral("SITUACAO")}};
    b.totalDigitado = true;
    b.corteNumero = 12;
    b.corteTexto = 44;
    auto q = PrepararListaCTe(
        c, f, b,
        QStringLiteral("CODIGO, NUMERO, DATA, CHAVE, PROTOCOLO, TOTAL, CASE SITUACAO WHEN '1' THEN 'ABERTA' WHEN '2' THEN 'TRANSMITIDA' "
                       "WHEN '3' THEN 'CANCELADA' WHEN '4' THEN 'DUPLICIDADE' WHEN '5' THEN 'INUTILIZADA' END AS SITUACAO_TEXTO, SITUACAO"),
        QStringLiteral("MODELO = 67 AND SITUACAO IN ('1', '2', '3', '4', '5') AND FKEMPRESA = :E AND DATA BETWEEN :I AND :F"));
    q->Abrir();
    return q;
}

TResultadoCTeOS TransmitirCTeOS(TConexao& c, TComponenteCTe& comp, int codigo) {
    using D = TResultadoCTeOS::TDesfecho;
    TResultadoCTeOS res;
    const TLinhaOS l = LerLinha(c, codigo);
    if (l.Situacao != QLatin1String("1")) {
        res.Desfecho = D::NaoAberto;
        return res;
    }
    TContingenciaCTe::AplicarForma(comp, TFormaEmissao::teNormal);
    TOpcoesCTe opcoes;
    // A key stored by an earlier send: the authority is asked before anything goes out again.
    if (l.Chave.size() == 44 && !l.Xml.trimmed().isEmpty()) {
        QString erro;
        const TRespostaCTe r = Consultar(comp, l.Chave, erro);
        if (Autorizado(r.cStat) && r.temProtocolo && r.protocolo.chNFe == l.Chave) {
            GravarAutorizacao(c, codigo, l.Xml.toUtf8(), r, res);
            res.Desfecho = D::JaAutorizado;
            return res;
        }
        if (r.cStat != 217) {
            res.Desfecho = D::SemResposta;
            res.cStat = r.cStat;
            res.xMotivo = erro.isEmpty() ? r.xMotivo : erro;
            res.Chave = l.Chave;
            return res;
        }
        // Unknown to the authority: built again under the same code (the same key within the month).
        opcoes.CodigoNumerico = l.Chave.mid(35, 8).toInt();
    }
    const TDadosCTeOS dados = CarregarDadosCTeOS(c, codigo);
    const TCTeMontado m = MontarCTeOS(dados, comp.Config(), opcoes);
    const QByteArray assinado = AssinarCTeOS(m.Xml, comp.Certificado(), comp.Config().PathSchemas);
    // Key and signed XML kept before the send: an answer lost on the way is found by this key.
    Atualizar(c, codigo, QStringLiteral("CHAVE = :K, XML = :X, ENVIO_SEM_RESPOSTA = LOCALTIMESTAMP"), [&](TConsulta& u) {
        u.Param("K").ComoTexto(m.Chave);
        u.Param("X").ComoTexto(QString::fromUtf8(assinado));
    });
    res.Chave = m.Chave;
    LogPasso(kFiscal, QStringLiteral("CT-e OS: transmitindo"), QStringLiteral("numero %1 serie %2").arg(dados.Numero).arg(dados.Serie));
    TRespostaCTe r;
    try {
        r = comp.Cliente().AutorizarOS(assinado);
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("CT-e OS: falha na transmissao"), QStringLiteral("ErroComunicacao: ") + MensagemDaExcecao(e));
        QString erro;
        const TRespostaCTe q = Consultar(comp, m.Chave, erro);
        if (Autorizado(q.cStat) && q.temProtocolo && q.protocolo.chNFe == m.Chave) {
            GravarAutorizacao(c, codigo, assinado, q, res);
            GuardarXmlEmDisco(comp, res.Chave, QString::fromUtf8(ComProtocoloOS(assinado, q.protocolo.xml)));
            res.Desfecho = D::Autorizado;
            return res;
        }
        res.Desfecho = D::SemResposta;
        res.xMotivo = MensagemDaExcecao(e);
        return res;
    }
    const int cStat = r.temProtocolo ? r.protocolo.cStat : r.cStat;
    res.cStat = cStat;
    res.xMotivo = (r.temProtocolo ? r.protocolo.xMotivo : r.xMotivo).trimmed();
    if (Autorizado(cStat) && r.temProtocolo && r.protocolo.chNFe == m.Chave) {
        GravarAutorizacao(c, codigo, assinado, r, res);
        GuardarXmlEmDisco(comp, res.Chave, QString::fromUtf8(ComProtocoloOS(assinado, r.protocolo.xml)));
        res.Desfecho = D::Autorizado;
        return res;
    }
    if (Denegado(cStat)) {
        // A denied number is spent at the authority: kept as DENEGADA, out of the list.
        Atualizar(c, codigo, QStringLiteral("SITUACAO = '6', PROTOCOLO = :P, ENVIO_SEM_RESPOSTA = NULL"),
                  [&](TConsulta& u) { u.Param("P").ComoTexto(r.protocolo.nProt.trimmed().left(30)); });
        res.Desfecho = D::Denegado;
        LogAviso(kFiscal, QStringLiteral("CT-e OS: denegado"), QStringLiteral("chave %1 | cStat %2 %3").arg(m.Chave).arg(cStat).arg(res.xMotivo));
        return res;
    }
    // A refusal: the row stays open; its key is asked first next time.
    Atualizar(c, codigo, QStringLiteral("ENVIO_SEM_RESPOSTA = NULL"), [](TConsulta&) {});
    LogErro(kFiscal, QStringLiteral("CT-e OS: falha na transmissao"),
            QStringLiteral("RejeicaoSefaz: %1 - %2").arg(cStat).arg(res.xMotivo));
    res.Desfecho = D::Recusado;
    return res;
}

TResultadoEventoCTe CancelarCTeOS(TConexao& c, TComponenteCTe& comp, int codigo, const QString& justificativa) {
    const TLinhaOS l = LerLinha(c, codigo);
    TResultadoEventoCTe r;
    if (l.Situacao != QLatin1String("2")) return r;
    if (!JustificativaValida(justificativa)) throw Excecao(QStringLiteral("Informe o motivo, com no mínimo 15 caracteres."));
    const QString chave = SoAlfanumericoMaiusculo(l.Chave).trimmed();
    TContingenciaCTe::AplicarForma(comp, TFormaEmissao::teNormal);
    const QByteArray evento = TContingenciaCTe::EventoCancelamento(comp, chave, chave.mid(6, 14), l.Protocolo, justificativa);
    const TContingenciaCTe::TRespostaEvento e = TContingenciaCTe::EnviarEvento(comp, evento);
    r.cStat = e.cStat;
    r.xMotivo = e.xMotivo;
    r.registrado = e.cStat == 135 || e.cStat == 136 || e.cStat == 155;
    r.xmlEvento = e.xmlProcEvento;
    if (!r.registrado) {
        // The key found cancelled (an earlier event whose answer was lost) counts as cancelled.
        QString erro;
        r.registrado = Consultar(comp, chave, erro).cStat == 101;
    }
    if (r.registrado) {
        Atualizar(c, codigo, QStringLiteral("SITUACAO = '3'"), [](TConsulta&) {});
        LogInfo(kFiscal, QStringLiteral("CT-e OS: cancelado"), QStringLiteral("chave %1 | cStat %2").arg(chave).arg(r.cStat));
    } else {
        LogAviso(kFiscal, QStringLiteral("CT-e OS: cancelamento nao registrado"),
                 QStringLiteral("chave %1 | cStat %2 %3").arg(chave).arg(r.cStat).arg(r.xMotivo));
    }
    return r;
}

TResultadoEventoCTe InutilizarCTeOS(TConexao& c, TComponenteCTe& comp, int empresa, int ano, int serie, int inicio, int fim,
                                    const QString& justificativa) {
    const TRespostaCTe resp = PedirInutilizacaoCTe(c, comp, empresa, QStringLiteral("67"), ano, serie, inicio, fim, justificativa);
    TResultadoEventoCTe r;
    r.cStat = resp.cStat;
    r.xMotivo = resp.xMotivo;
    r.registrado = resp.cStat == 102;
    if (!r.registrado) return r;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TNumeracaoCTe::SegurarSerie(c, tr, empresa, QString::number(serie));
        for (int n = inicio; n <= fim; ++n) {
            TConsulta u(c, QStringLiteral("update CTE_MASTER set SITUACAO = '5' where FKEMPRESA = :E and MODELO = 67 and SERIE = :S "
                                          "and NUMERO = :N and SITUACAO = '1'"), &tr);
            u.Param("E").ComoInteiro(empresa);
            u.Param("S").ComoInteiro(serie);
            u.Param("N").ComoInteiro(n);
            u.Executar();
            TConsulta x(c, QStringLiteral("select first 1 1 from CTE_MASTER where FKEMPRESA = :E and SERIE = :S and NUMERO = :N"), &tr);
            x.Param("E").ComoInteiro(empresa);
            x.Param("S").ComoInteiro(serie);
            x.Param("N").ComoInteiro(n);
            x.Abrir();
            if (!x.Vazia()) continue;
            // The voided number kept as a row: the series' numbering passes over it.
            TConsulta i(c, QStringLiteral("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, SERIE, MODELO, SITUACAO, DOCUMENTO, DATA, "
                                          "HORA, FINALIDADE, TIPOSERVICO, RESPSEG, QTD, TOTAL, RECEBIDO) values "
                                          "(GEN_ID(GEN_CTE_MASTER_ID, 1), :E, :N, :S, 67, '5', 'N', CURRENT_DATE, CURRENT_TIME, 0, "
                                          "5, 0, 0, 0, 0)"), &tr);
            i.Param("E").ComoInteiro(empresa);
            i.Param("N").ComoInteiro(n);
            i.Param("S").ComoInteiro(serie);
            i.Executar();
        }
    });
    LogInfo(kFiscal, QStringLiteral("CT-e OS: numeracao inutilizada"), QStringLiteral("serie %1 | %2 a %3").arg(serie).arg(inicio).arg(fim));
    return r;
}

TResultadoCTeOS RecuperarCTeOS(TConexao& c, TComponenteCTe& comp, int codigo) {
    using D = TResultadoCTeOS::TDesfecho;
    const TLinhaOS l = LerLinha(c, codigo);
    if (l.Xml.trimmed().isEmpty() || l.Chave.size() != 44)
        throw Excecao(QStringLiteral("Este CT-e OS não tem XML gravado para consultar na Sefaz."));
    LerXmlSeguro(l.Xml.toUtf8());
    TContingenciaCTe::AplicarForma(comp, TFormaEmissao::teNormal);
    QString erro;
    const TRespostaCTe r = Consultar(comp, l.Chave, erro);
    TResultadoCTeOS res;
    res.cStat = r.cStat;
    res.xMotivo = erro.isEmpty() ? r.xMotivo : erro;
    if (!(Autorizado(r.cStat) && r.temProtocolo && r.protocolo.chNFe == l.Chave)) {
        res.Desfecho = r.cStat == 0 ? D::SemResposta : D::Recusado;
        return res;
    }
    GravarAutorizacao(c, codigo, l.Xml.toUtf8(), r, res);
    GuardarXmlEmDisco(comp, res.Chave, QString::fromUtf8(ComProtocoloOS(l.Xml.toUtf8(), r.protocolo.xml)));
    res.Desfecho = D::Autorizado;
    return res;
}

QString GravarDACTeOS(TConexao& c, int empresa, int codigo, bool soSeFaltar) {
    const TLinhaOS l = LerLinha(c, codigo);
    if (l.Xml.trimmed().isEmpty()) throw Excecao(QStringLiteral("Este CT-e OS não tem XML gravado para imprimir."));
    const TConfiguracaoCTe config = TdmCTe::ConfiguraCTe(c, empresa, TModeloCTe::moCTeOS);
    const QString pasta = config.PathPdf.trimmed();
    if (pasta.isEmpty()) throw Excecao(QStringLiteral("Informe a pasta do PDF do CT-e nos parâmetros fiscais."));
    const QString pdf = QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(l.Chave, QStringLiteral("-cte.pdf")));
    if (soSeFaltar && QFileInfo::exists(pdf)) return pdf;
    const QString gerado = GerarDACTeOS(l.Xml.toUtf8(), pasta);
    QFile xml(QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(l.Chave, QStringLiteral("-cte.xml"))));
    if (!xml.open(QIODevice::WriteOnly | QIODevice::Truncate) || xml.write(l.Xml.toUtf8()) < 0)
        LogAviso(kFiscal, QStringLiteral("CT-e OS: XML nao gravado em disco"), xml.fileName());
    LogInfo(QStringLiteral("CTe"), QStringLiteral("DACTE OS gravado"), gerado);
    return gerado;
}

QString ImprimirDACTeOS(TConexao& c, int empresa, int codigo) {
    const QString pdf = GravarDACTeOS(c, empresa, codigo, true);
    ImpressaoNFe::ImprimirPdf(pdf, QString());
    LogInfo(QStringLiteral("CTe"), QStringLiteral("DACTE OS impresso"), pdf);
    return pdf;
}

TWhatsCTeOS PrepararWhatsCTeOS(TConexao& c, int empresa, int codigo) {
    const TLinhaOS l = LerLinha(c, codigo);
    TWhatsCTeOS w;
    w.Pdf = GravarDACTeOS(c, empresa, codigo, true);
    w.Mensagem = QStringLiteral("Conforme solicitado, segue o DACTE do CT-e número %1.").arg(l.Numero);
    TConsulta q(c, QStringLiteral("select RAZAO from EMPRESA where CODIGO = :E"));
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    w.Empresa = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    return w;
}
