#include "boletos/fatura/BoletosDaFatura.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/RegrasBoleto.h"
#include "boletos/emissao/EmissaoBoleto.h"
#include "boletos/online/RegistroOnline.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {
const QString kNFe = QStringLiteral("NFe");

QString Digitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

QString LinhaDoCodigo(const QString& codigo) {
    return boleto::CodigoBarrasValido(codigo) ? boleto::LinhaDigitavel(codigo) : QString();
}

struct TParcela {
    int Fatura = 0;
    QString Parcela, Pdf;
    // The invoice's slips are given no instruction: the bank reads code 00.
    QString Instrucao1 = regras_boleto::CodigoDeInstrucao({}), Instrucao2 = regras_boleto::CodigoDeInstrucao({});
    TTituloOnline Online;
    TSlipBoleto Slip;
};

// The parcel's slip: the note's customer pays, numbered by the parcel's code.
TParcela LerParcela(TDados& d, const TConfigCobranca& c, int fatura) {
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT F.NUMERO, F.DATA_VENCIMENTO, F.VALOR, F.PATH_PDF_BOLETO, M.DATA_EMISSAO, P.CODIGO, P.RAZAO, P.CNPJ, P.ENDERECO, "
        "P.NUMERO, P.BAIRRO, P.MUNICIPIO, P.UF, P.CEP, P.EMAIL1 FROM NFE_FATURA F JOIN NFE_MASTER M ON M.CODIGO = F.FKNFE "
        "LEFT JOIN PESSOA P ON P.CODIGO = M.ID_CLIENTE WHERE F.CODIGO = :F"));
    q.Param(QStringLiteral("F")) = fatura;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("A parcela %1 da fatura não existe mais. Gere as parcelas de novo.").arg(fatura));
    const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    TParcela p;
    p.Fatura = fatura;
    p.Parcela = t(0);
    p.Pdf = t(3);
    if (q.Campo(5).EhNulo() || t(6).isEmpty())
        throw Excecao(QString::fromUtf8("A NF-e não tem cliente cadastrado: o boleto da parcela %1 precisa do pagador.").arg(p.Parcela));
    boleto::TTituloApi& a = p.Online.Api;
    p.Online.Codigo = 0;
    p.Online.Doc = p.Parcela;
    a.SeuNumero = QStringLiteral("%1").arg(fatura, 9, 10, QLatin1Char('0'));
    a.NossoNumero = regras_boleto::BancoNumeraOBoleto(c.TipoCobranca, c.Online, c.VersaoApi, c.Conta.Carteira) ? QStringLiteral("0")
                                                                                                               : a.SeuNumero;
    a.Vencimento = q.Campo(1).ComoData();
    a.DataDocumento = q.Campo(4).ComoData();
    a.Valor = q.Campo(2).ComoDecimal().Arredondado(2);
    a.SacadoNome = t(6);
    a.SacadoDocumento = Digitos(t(7));
    a.SacadoEndereco = t(8);
    a.SacadoNumero = t(9);
    a.SacadoBairro = t(10);
    a.SacadoCidade = t(11);
    a.SacadoUF = t(12);
    a.SacadoCep = Digitos(t(13));
    a.SacadoEmail = t(14);
    if (a.SacadoDocumento.size() != 11 && a.SacadoDocumento.size() != 14)
        throw Excecao(QString::fromUtf8("O CPF/CNPJ do cliente da NF-e não tem 11 nem 14 dígitos: a parcela %1 fica sem boleto.").arg(p.Parcela));
    if (!a.Vencimento.isValid() || a.Vencimento < QDate(2000, 1, 1) || a.Vencimento > QDate(2099, 12, 31))
        throw Excecao(QString::fromUtf8("O vencimento da parcela %1 está fora do intervalo aceito pelos bancos.").arg(p.Parcela));
    if (a.Valor <= Decimal(0, 2) || a.Valor > Decimal(9999999999LL, 2))
        throw Excecao(QString::fromUtf8("O valor do boleto da parcela %1 vai de 0,01 a 99.999.999,99.").arg(p.Parcela));
    p.Slip.Codigo = fatura;
    p.Slip.NBoleto = fatura;
    p.Slip.Numero = a.SeuNumero;
    p.Slip.Razao = a.SacadoNome;
    p.Slip.Documento = a.SacadoDocumento;
    p.Slip.Endereco = QStringLiteral("%1, %2 - %3 - %4/%5 - CEP %6")
                          .arg(a.SacadoEndereco, a.SacadoNumero, a.SacadoBairro, a.SacadoCidade, a.SacadoUF, a.SacadoCep);
    p.Slip.Data = a.DataDocumento;
    p.Slip.Vencimento = a.Vencimento;
    p.Slip.Valor = a.Valor;
    return p;
}

QString ArquivoDoPdf(const TParcela& p) {
    const QDate hoje = Relogio::Agora().date();
    return QDir(PastaDosBoletosDaFatura())
        .filePath(hoje.toString(QStringLiteral("MMyyyy")) + QStringLiteral("/Boleto_") + p.Online.Api.SeuNumero + QLatin1Char('_') +
                  p.Online.Api.Vencimento.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') + p.Online.Api.SacadoDocumento +
                  QStringLiteral(".pdf"));
}

// The parcel's newest row kept as asked, or registered (write-off asked or
// not); 0 when none.
int LinhaDaParcela(TDados& d, int fatura, bool pedida) {
    TConsulta q(d.Conexao, pedida ? QStringLiteral("SELECT MAX(CODIGO) FROM BOLETO_GERENCIADOR WHERE FK_NFE_FATURA = :F AND "
                                                   "STATUS = 'REGISTRO PEDIDO'")
                                  : QStringLiteral("SELECT MAX(CODIGO) FROM BOLETO_GERENCIADOR WHERE FK_NFE_FATURA = :F AND "
                                                   "STATUS IN ('REGISTRADO', 'BAIXA PEDIDA')"));
    q.Param(QStringLiteral("F")) = fatura;
    q.Abrir();
    return q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
}

int InserirLinha(TDados& d, const TParcela& p, const QString& status, const QString& linha, const QString& pdf) {
    const int codigo = d.Numerador(QStringLiteral("BOLETO_GERENCIADOR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO BOLETO_GERENCIADOR (CODIGO, LINHA_DIGITAVEL, VENCIMENTO, DATA_DOCUMENTO, DATA_PROCESSAMENTO, NUMERO_DOCUMENTO, "
        "VALOR_DOCUMENTO, SACADO_NOME_SACADO, SACADO_CNPJCPF, SACADO_LOGRADOURO, SACADO_NUMERO, SACADO_BAIRRO, SACADO_CIDADE, "
        "SACADO_UF, SACADO_CEP, PATH_PDF_BOLETO, FK_CRECEBER, FK_NFE_FATURA, STATUS, INSTRUCAO1, INSTRUCAO2) VALUES (:C, :L, :V, :D, :H, "
        ":N, :VALOR, :NOME, :CPF, :RUA, :NUM, :BAIRRO, :CID, :UF, :CEP, :PDF, 0, :F, :S, :I1, :I2)"));
    const boleto::TTituloApi& a = p.Online.Api;
    q.Param(QStringLiteral("C")) = codigo;
    q.Param(QStringLiteral("L")) = linha.left(250);
    q.Param(QStringLiteral("V")) = a.Vencimento;
    q.Param(QStringLiteral("D")) = a.DataDocumento.isValid() ? QVariant(a.DataDocumento) : QVariant();
    q.Param(QStringLiteral("H")) = Relogio::Agora().date();
    q.Param(QStringLiteral("N")) = a.SeuNumero;
    q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(a.Valor);
    q.Param(QStringLiteral("NOME")) = a.SacadoNome.left(150);
    q.Param(QStringLiteral("CPF")) = a.SacadoDocumento;
    q.Param(QStringLiteral("RUA")) = a.SacadoEndereco.left(250);
    q.Param(QStringLiteral("NUM")) = a.SacadoNumero.left(20);
    q.Param(QStringLiteral("BAIRRO")) = a.SacadoBairro.left(50);
    q.Param(QStringLiteral("CID")) = a.SacadoCidade.left(100);
    q.Param(QStringLiteral("UF")) = a.SacadoUF.left(2);
    q.Param(QStringLiteral("CEP")) = a.SacadoCep.left(20);
    q.Param(QStringLiteral("PDF")) = pdf.isEmpty() ? QVariant() : QVariant(pdf.left(500));
    q.Param(QStringLiteral("F")) = p.Fatura;
    q.Param(QStringLiteral("S")) = status.isEmpty() ? QVariant() : QVariant(status);
    q.Param(QStringLiteral("I1")) = p.Instrucao1;
    q.Param(QStringLiteral("I2")) = p.Instrucao2;
    q.Executar();
    return codigo;
}

void GuardarPdf(TDados& d, int linha, int fatura, const QString& pdf) {
    d.GravarAtomico(QStringLiteral("PDF do boleto da fatura %1").arg(fatura), [&] {
        TConsulta g(d.Conexao, QStringLiteral("UPDATE BOLETO_GERENCIADOR SET PATH_PDF_BOLETO = :P WHERE CODIGO = :C"));
        g.Param(QStringLiteral("P")) = pdf.left(500);
        g.Param(QStringLiteral("C")) = linha;
        g.Executar();
        TConsulta f(d.Conexao, QStringLiteral("UPDATE NFE_FATURA SET PATH_PDF_BOLETO = :P WHERE CODIGO = :F"));
        f.Param(QStringLiteral("P")) = pdf.left(500);
        f.Param(QStringLiteral("F")) = fatura;
        f.Executar();
    });
}

// The bank's PDF into the parcel's file; the link itself when it did not come.
QString BaixarPdf(const QString& link, const QString& arquivo) {
    if (link.isEmpty())
        throw Excecao(QString::fromUtf8("O banco não devolveu o link do PDF do boleto. Confira a cobrança no painel do banco."));
    LogPasso(QStringLiteral("Boleto"), QStringLiteral("baixando o PDF do banco (fatura)"), arquivo);
    return BaixarPdfDoBanco(link, arquivo, arquivo);
}

// The PDF of a registered parcel from what the bank answered (or kept).
QString PdfDoRegistro(const TConfigCobranca& c, const TParcela& p, const QString& json, const QString& linhaDoBanco) {
    const QString arquivo = ArquivoDoPdf(p);
    if (regras_boleto::BoletoSoPorPdfDoBanco(c.TipoCobranca)) return BaixarPdf(regras_boleto::LinkDoPdfNoJson(c.TipoCobranca, json), arquivo);
    TBoletoEmitido b;
    b.Valor = p.Slip.Valor;
    b.Linha = linhaDoBanco;
    b.Pdf = arquivo;
    if (Digitos(b.Linha).size() != 47)
        throw Excecao(QString::fromUtf8("O registro do boleto da parcela %1 não guardou a linha digitável do banco: abra a cobrança "
                                        "pelo painel do banco.").arg(p.Parcela));
    b.Linha = Digitos(b.Linha);
    DesenharBoleto(c, p.Slip, b);
    return b.Pdf;
}

TBoletoDaFatura RetomarRegistrado(TDados& d, const TConfigCobranca& c, const TParcela& p, int linha) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT VENCIMENTO, VALOR_DOCUMENTO, LINHA_DIGITAVEL, RETORNO_WEB_SERVICE FROM BOLETO_GERENCIADOR "
                                          "WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = linha;
    q.Abrir();
    const QDate vencimento = q.Campo(0).ComoData();
    const Decimal valor = q.Campo(1).ComoDecimal();
    Decimal diferenca = valor - p.Slip.Valor;
    if (diferenca < Decimal()) diferenca = -diferenca;
    LogPasso(kNFe, QStringLiteral("boleto da fatura ja registrado: retomando sem registrar de novo"),
             QStringLiteral("fatura %1, documento %2").arg(p.Fatura).arg(p.Online.Api.SeuNumero));
    if (vencimento != p.Slip.Vencimento || diferenca >= Decimal(5, 3)) {
        LogAviso(kNFe, QStringLiteral("boleto da fatura nao retomado: a parcela mudou depois do registro"), QStringLiteral("fatura %1").arg(p.Fatura));
        throw Excecao(QString::fromUtf8("A parcela mudou depois de o boleto ser registrado no banco (o boleto registrado é de R$ %1, com "
                                        "vencimento em %2).\r\n\r\nPara emitir outro, apague a parcela ou gere as parcelas de novo: o "
                                        "sistema baixa o boleto anterior no banco.")
                          .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.Arredondado(2).ParaDouble(), 'f', 2))
                          .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    TBoletoDaFatura r{p.Fatura, PdfDoRegistro(c, p, q.Campo(3).ComoTexto(), q.Campo(2).ComoTexto().trimmed())};
    GuardarPdf(d, linha, p.Fatura, r.Pdf);
    return r;
}

// The bank's last answer about an invoice parcel, for the support desk,
// replacing the previous one; a failure is only logged.
void GravarRetornoRegistro(const QString& texto) {
    const QString arquivo = QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Boleto/RetornoRegistro.txt"));
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QSaveFile f(arquivo);
    if (f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) >= 0 && f.commit()) return;
    LogErro(QStringLiteral("Boleto"), QStringLiteral("RetornoRegistro.txt nao gravado"), f.errorString());
}

TBoletoDaFatura Registrar(TDados& d, const TConfigCobranca& c, const TParcela& p) {
    int linha = LinhaDaParcela(d, p.Fatura, true);
    const bool jaPedido = linha > 0;
    if (!jaPedido)
        d.GravarAtomico(QStringLiteral("registro online da fatura pedido"), [&] {
            linha = InserirLinha(d, p, QStringLiteral("REGISTRO PEDIDO"), {}, {});
        });
    boleto::TClienteApiBanco cliente(ConexaoDoBanco(d, c));
    LogPasso(QStringLiteral("Boleto"), QStringLiteral("registro online da fatura"), QStringLiteral("1 titulo(s)"));
    boleto::TRespostaApi r;
    if (jaPedido) r = cliente.Consultar(p.Online.Api);
    if (!jaPedido || (r.Confirmado() && !r.Encontrado)) r = cliente.Incluir(p.Online.Api);
    GravarRetornoRegistro(regras_boleto::TextoRetornoRegistro({r}, {p.Online.Api}));
    QString descricoes;
    if (!regras_boleto::ConferirRespostas({r}, {p.Online.Api.SeuNumero}, descricoes)) {
        LogAviso(QStringLiteral("Boleto"), QStringLiteral("registro online nao confirmado"), descricoes);
        if (r.Http > 0) {
            // Refused: the bank holds nothing for it.
            d.GravarAtomico(QStringLiteral("registro da fatura recusado"), [&] {
                TConsulta x(d.Conexao, QStringLiteral("DELETE FROM BOLETO_GERENCIADOR WHERE CODIGO = :C"));
                x.Param(QStringLiteral("C")) = linha;
                x.Executar();
            });
        }
        throw Excecao(regras_boleto::MensagemRegistroNaoConfirmado(descricoes));
    }
    LogInfo(QStringLiteral("Boleto"), QStringLiteral("registro online confirmado"), QStringLiteral("1 titulo(s)"));
    const QString linhaDoBanco = regras_boleto::LinhaDigitavelDaResposta(c.TipoCobranca, r);
    d.GravarAtomico(QStringLiteral("registro online da fatura"), [&] {
        TConsulta g(d.Conexao, QStringLiteral("UPDATE BOLETO_GERENCIADOR SET STATUS = 'REGISTRADO', NOSSO_NUMERO = :NN, LINHA_DIGITAVEL = :L, "
                                              "RETORNO_WEB_SERVICE = :WS WHERE CODIGO = :C"));
        g.Param(QStringLiteral("NN")) = regras_boleto::NossoNumeroDaResposta(r).left(50);
        g.Param(QStringLiteral("L")) = linhaDoBanco.left(250);
        g.Param(QStringLiteral("WS")) = r.Json;
        g.Param(QStringLiteral("C")) = linha;
        g.Executar();
    });
    TBoletoDaFatura feito{p.Fatura, {}};
    try {
        feito.Pdf = PdfDoRegistro(c, p, r.Json, linhaDoBanco.isEmpty() ? LinhaDoCodigo(regras_boleto::CodigoDeBarrasDaResposta(r)) : linhaDoBanco);
    } catch (const std::exception& e) {
        // Registered at the bank all the same: kept without a PDF.
        throw Excecao(QString::fromUtf8("O boleto da parcela %1 foi registrado no banco, mas o PDF não foi gerado: ").arg(p.Parcela) +
                      MensagemDaExcecao(e));
    }
    GuardarPdf(d, linha, p.Fatura, feito.Pdf);
    return feito;
}

TBoletoDaFatura SemRegistro(TDados& d, const TConfigCobranca& c, const TParcela& p) {
    TBoletoEmitido b;
    b.Valor = p.Slip.Valor;
    b.Pdf = ArquivoDoPdf(p);
    DesenharBoleto(c, p.Slip, b);
    d.GravarAtomico(QStringLiteral("boleto da fatura %1").arg(p.Fatura), [&] {
        InserirLinha(d, p, {}, b.CodigoBarras, b.Pdf);
        TConsulta f(d.Conexao, QStringLiteral("UPDATE NFE_FATURA SET PATH_PDF_BOLETO = :P WHERE CODIGO = :F"));
        f.Param(QStringLiteral("P")) = b.Pdf.left(500);
        f.Param(QStringLiteral("F")) = p.Fatura;
        f.Executar();
    });
    return {p.Fatura, b.Pdf};
}
}  // namespace

namespace {
// How the invoice parcels' slips print: the older parameters table when the
// company has a row there, else the charging configuration.
struct TParametrosDaFatura {
    QString Especie, Aceite, Local;
    int Layout = 0;
    bool Verso = false;
    QByteArray Logo;
};

TParametrosDaFatura ParametrosDaFatura(TDados& d, const TConfigCobranca& c) {
    TParametrosDaFatura p;
    p.Especie = c.EspecieDoc;
    p.Aceite = c.Aceite;
    p.Local = c.LocalPagamento;
    p.Layout = c.LayoutImpressao;
    TConsulta q(d.Conexao, QStringLiteral("SELECT ESPECIE_DOCTO, ACEITE, MS_LOCAL_PAGAMENTO, LAYOUT, IMP_VERSO_FATURA FROM "
                                          "BOLETO_PARAMETROS WHERE FK_EMPRESA = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    if (!q.Vazia()) {
        const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
        if (!t(0).isEmpty()) p.Especie = t(0);
        p.Aceite = t(1).toUpper() == QLatin1String("SIM") ? QStringLiteral("S") : QStringLiteral("N");
        p.Local = q.Campo(2).ComoTexto();
        p.Layout = regras_boleto::PosicaoDoLayout(t(3));
        p.Verso = t(4).toUpper() == QLatin1String("S");
    }
    if (p.Layout < 0 || p.Layout > 10) p.Layout = 0;
    TConsulta l(d.Conexao, QStringLiteral("SELECT LOGOMARCA FROM EMPRESA WHERE CODIGO = :E"));
    l.Param(QStringLiteral("E")) = d.idEmpresa;
    l.Abrir();
    if (!l.Vazia() && !l.Campo(0).EhNulo()) p.Logo = l.Campo(0).Valor().toByteArray();
    return p;
}

void AplicarParametros(const TParametrosDaFatura& p, TConfigCobranca& c, TSlipBoleto& s) {
    c.EspecieDoc = p.Especie;
    c.Aceite = p.Aceite;
    c.LocalPagamento = p.Local;
    s.Verso = p.Verso;
    s.Logo = p.Logo;
    s.Detalhes.clear();
    if (p.Layout == regras_boleto::kLayoutFaturaDetalhada)
        s.Detalhes = regras_boleto::DetalhesDaFatura(s.Numero.isEmpty() ? QString::number(s.NBoleto) : s.Numero, s.Vencimento, s.Valor);
}
}  // namespace

QString PastaDosBoletosDaFatura() { return QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Boleto")); }

QList<TBoletoDaFatura> GerarBoletosDaFatura(TDados& d, int nfe, int fatura) {
    TConfigCobranca c = ConfigurarBoleto(d);
    if (c.Online && !boleto::ApiDoBancoDisponivel(c.TipoCobranca))
        throw Excecao(regras_boleto::MensagemSemApiNoSistema(c.TipoCobranca));
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO FROM NFE_FATURA WHERE FKNFE = :N AND (:F < 1 OR CODIGO = :F) AND "
                                          "COALESCE(TRIM(PATH_PDF_BOLETO), '') = '' ORDER BY CODIGO"));
    q.Param(QStringLiteral("N")) = nfe;
    q.Param(QStringLiteral("F")) = fatura;
    q.Abrir();
    QList<int> faturas;
    for (; !q.Eof(); q.Proximo()) faturas << q.Campo(0).ComoInteiro();
    q.Fechar();
    QList<TBoletoDaFatura> feitos;
    const TParametrosDaFatura parametros = ParametrosDaFatura(d, c);
    for (int f : faturas) {
        TParcela p = LerParcela(d, c, f);
        AplicarParametros(parametros, c, p.Slip);
        if (!c.Online) {
            feitos << SemRegistro(d, c, p);
            continue;
        }
        const int registrado = LinhaDaParcela(d, f, false);
        feitos << (registrado > 0 ? RetomarRegistrado(d, c, p, registrado) : Registrar(d, c, p));
    }
    return feitos;
}

QString PdfDoBoletoDaFatura(TDados& d, int fatura) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT TRIM(COALESCE(PATH_PDF_BOLETO, '')) FROM NFE_FATURA WHERE CODIGO = :F"));
    q.Param(QStringLiteral("F")) = fatura;
    q.Abrir();
    const QString pdf = q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    if (pdf.isEmpty()) throw Excecao(QString::fromUtf8("Esta parcela ainda não tem boleto: use Gerar Boleto."));
    return pdf;
}

bool BaixarBoletosDaFaturaNFe(TDados& d, int nfe, const QString& doc, QString& oMsg, int& oBaixados, int fatura) {
    oBaixados = 0;
    oMsg.clear();
    if (nfe <= 0 || !RegistroOnlineAtivo(d)) return true;
    struct TLinha {
        int Codigo = 0, Fatura = 0;
        QString Parcela;
        boleto::TTituloApi Api;
    };
    QList<TLinha> linhas;
    TConfigCobranca c;
    try {
        c = ConfigurarBoleto(d);
        TConsulta q(d.Conexao, QStringLiteral(
            "select g.CODIGO, g.NOSSO_NUMERO, g.RETORNO_WEB_SERVICE, f.CODIGO as FATURA, f.NUMERO as PARCELA from NFE_FATURA f "
            "join BOLETO_GERENCIADOR g on g.FK_NFE_FATURA = f.CODIGO where f.FKNFE = :N and g.STATUS in ('REGISTRADO', 'BAIXA PEDIDA') "
            "and (:F < 1 or f.CODIGO = :F) order by f.CODIGO, g.CODIGO"));
        q.Param(QStringLiteral("N")) = nfe;
        q.Param(QStringLiteral("F")) = fatura;
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) {
            TLinha l;
            l.Codigo = q.Campo(0).ComoInteiro();
            l.Fatura = q.Campo(3).ComoInteiro();
            l.Parcela = q.Campo(4).ComoTexto().trimmed();
            QString id = regras_boleto::BaixaPeloIdDaCobranca(c.TipoCobranca, c.Pix)
                             ? regras_boleto::IdDaCobrancaNoJson(c.TipoCobranca, c.VersaoApi, q.Campo(2).ComoTexto())
                             : q.Campo(1).ComoTexto().trimmed();
            if (!regras_boleto::AplicarIdDaCobranca(c.TipoCobranca, c.Pix, id)) {
                oMsg = regras_boleto::MensagemSemIdDaCobranca(c.TipoCobranca, QStringLiteral("da parcela ") + l.Parcela);
                LogAviso(kNFe, QStringLiteral("Baixa nao pedida: boleto da fatura sem o id da cobranca"), doc + QStringLiteral(": parcela ") + l.Parcela);
                return false;
            }
            LogInfo(kNFe, QStringLiteral("Baixa pelo id da cobranca"), doc + QStringLiteral(": parcela %1 -> %2").arg(l.Parcela, id));
            l.Api.NossoNumero = id;
            l.Api.SeuNumero = QStringLiteral("%1").arg(l.Fatura, 9, 10, QLatin1Char('0'));
            linhas << l;
        }
        q.Fechar();
        if (linhas.isEmpty()) return true;
        LogPasso(kNFe, QStringLiteral("Baixando no banco o boleto da fatura"), doc);
        d.GravarAtomico(QStringLiteral("baixa do boleto da fatura pedida"), [&] {
            for (const TLinha& l : linhas) {
                TConsulta u(d.Conexao, QStringLiteral("update BOLETO_GERENCIADOR set STATUS = 'BAIXA PEDIDA' where CODIGO = :COD"));
                u.Param(QStringLiteral("COD")) = l.Codigo;
                u.Executar();
            }
        });
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("A baixa do boleto da fatura falhou"), doc + QStringLiteral(": ") + MensagemDaExcecao(e));
        oMsg = QString::fromUtf8("Não foi possível baixar no banco o boleto da fatura: ") + MensagemDaExcecao(e);
        return false;
    }
    boleto::TClienteApiBanco cliente(ConexaoDoBanco(d, c));
    QList<boleto::TRespostaApi> respostas;
    bool algumaResposta = false;
    for (const TLinha& l : linhas) {
        respostas << cliente.Baixar(l.Api);
        algumaResposta = algumaResposta || respostas.last().Http > 0;
    }
    if (!algumaResposta) {
        oMsg = QString::fromUtf8("O banco não respondeu ao pedido de baixa do boleto da fatura.");
        return false;
    }
    QStringList falhas;
    int baixados = 0;
    d.GravarAtomico(QStringLiteral("resposta da baixa do boleto da fatura"), [&] {
        falhas.clear();
        baixados = 0;
        for (int i = 0; i < respostas.size(); ++i) {
            const boleto::TRespostaApi& r = respostas[i];
            if (!r.Confirmado()) {
                QString texto = (r.CodigoRetorno + QLatin1Char(' ') + r.MensagemRetorno).trimmed();
                for (const boleto::TRejeicaoApi& j : r.Rejeicoes) texto = (texto + QLatin1Char(' ') + j.Mensagem).trimmed();
                if (r.Http == 0) texto = (QString::fromUtf8("O banco não respondeu a este boleto. ") + texto).trimmed();
                falhas << QStringLiteral("parcela ") + linhas[i].Parcela + QStringLiteral(": ") + texto;
                continue;
            }
            TConsulta b(d.Conexao, QStringLiteral("update BOLETO_GERENCIADOR set STATUS = 'BAIXADO' where CODIGO = :COD"));
            b.Param(QStringLiteral("COD")) = linhas[i].Codigo;
            b.Executar();
            TConsulta f(d.Conexao, QStringLiteral("update NFE_FATURA set PATH_PDF_BOLETO = null where CODIGO = :COD"));
            f.Param(QStringLiteral("COD")) = linhas[i].Fatura;
            f.Executar();
            ++baixados;
        }
    });
    oBaixados = baixados;
    if (!falhas.isEmpty()) {
        oMsg = QString::fromUtf8("O banco não confirmou a baixa do boleto da fatura:\r\n") + falhas.join(QStringLiteral("\r\n"));
        return false;
    }
    LogInfo(kNFe, QStringLiteral("Boleto da fatura baixado no banco"), doc + QStringLiteral(": %1 boleto(s)").arg(baixados));
    return true;
}
