#include "boletos/emissao/EmissaoBoleto.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/RegrasBoleto.h"
#include "boletos/emissao/BoletoJaRegistrado.h"
#include "boletos/emissao/ConferenciaDoCodigo.h"
#include "boletos/online/RegistroOnline.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"
#include "platform/fiscal/boleto/FichaBoleto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {
const QString kBoleto = QStringLiteral("Boleto");
const Decimal kMaximo(9999999999LL, 2);

QString Digitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

struct TTituloParaBoleto : TSlipBoleto {
    int Cliente = 0;
    QString Situacao;
};

TTituloParaBoleto LerTitulo(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT C.NBOLETO, COALESCE(C.FKCLIENTE, 0), TRIM(COALESCE(C.SITUACAO, '')), P.RAZAO, P.CNPJ, "
        "TRIM(COALESCE(P.ENDERECO, '')) || ', ' || TRIM(COALESCE(P.NUMERO, '')) || ' - ' || TRIM(COALESCE(P.BAIRRO, '')) || ' - ' || "
        "TRIM(COALESCE(P.MUNICIPIO, '')) || '/' || TRIM(COALESCE(P.UF, '')) || ' - CEP ' || TRIM(COALESCE(P.CEP, '')), "
        "C.DATA, C.DTVENCIMENTO, C.VALOR FROM CRECEBER C LEFT JOIN PESSOA P ON P.CODIGO = C.FKCLIENTE WHERE C.CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O título %1 não existe mais. Atualize a lista.").arg(titulo));
    TTituloParaBoleto t;
    t.Codigo = titulo;
    t.NBoleto = q.Campo(0).ComoInteiro();
    t.Cliente = q.Campo(1).ComoInteiro();
    t.Situacao = q.Campo(2).ComoTexto();
    t.Razao = q.Campo(3).ComoTexto().trimmed();
    t.Documento = Digitos(q.Campo(4).ComoTexto());
    t.Endereco = q.Campo(5).ComoTexto().trimmed();
    t.Data = q.Campo(6).ComoData();
    t.Vencimento = q.Campo(7).ComoData();
    t.Valor = q.Campo(8).ComoDecimal();
    return t;
}

void Conferir(const TTituloParaBoleto& t) {
    if (t.Situacao == QLatin1String("T"))
        throw Excecao(QString::fromUtf8("O título %1 já está pago: não há boleto a emitir.").arg(t.Codigo));
    if (t.Cliente <= 0 || t.Razao.isEmpty())
        throw Excecao(QString::fromUtf8("O título %1 não tem cliente: o boleto precisa do pagador.").arg(t.Codigo));
    if (t.Documento.size() != 11 && t.Documento.size() != 14)
        throw Excecao(QString::fromUtf8("O CPF/CNPJ do cliente do título %1 não tem 11 nem 14 dígitos.").arg(t.Codigo));
    if (!t.Vencimento.isValid() || t.Vencimento < QDate(2000, 1, 1) || t.Vencimento > QDate(2099, 12, 31))
        throw Excecao(QString::fromUtf8("O vencimento do título %1 está fora do intervalo aceito pelos bancos.").arg(t.Codigo));
}

void Desenhar(const TConfigCobranca& c, const boleto::TBancoConhecido& banco, const TSlipBoleto& t, const TBoletoEmitido& b) {
    const QString numero = t.Numero.isEmpty() ? QString::number(t.NBoleto) : t.Numero;
    boleto::TFichaBoleto f;
    f.Layout = static_cast<boleto::TLayoutBoleto>(c.LayoutImpressao);
    f.Banco = c.Conta.Banco;
    f.NomeBanco = banco.Nome;
    f.Cedente = c.RazaoSocial;
    f.CedenteDocumento = c.CnpjCpf;
    f.AgenciaCodigo = c.Conta.Agencia + QLatin1Char('/') + c.Conta.Conta + QLatin1Char('-') + c.Conta.ContaDigito;
    f.NossoNumero = b.NossoNumero;
    f.NumeroDocumento = numero;
    f.Especie = c.EspecieDoc;
    f.EspecieMoeda = c.Moeda;
    f.Aceite = c.Aceite.left(1).toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    f.LocalPagamento = c.LocalPagamento;
    QStringList instrucoes = regras_boleto::InstrucoesDeAtraso(c.PercMulta, c.PercJurosMes, c.DiasProtesto);
    if (!c.Instrucao1.trimmed().isEmpty()) instrucoes.prepend(c.Instrucao1.trimmed());
    f.Instrucoes = instrucoes.join(QLatin1Char('\n'));
    f.Sacado = t.Razao;
    f.SacadoDocumento = t.Documento;
    f.SacadoEndereco = t.Endereco;
    f.Vencimento = t.Vencimento;
    f.DataDocumento = t.Data;
    f.DataProcessamento = Relogio::Agora().date();
    f.Valor = b.Valor;
    f.Linha = b.Linha;
    f.CodigoBarras = b.CodigoBarras;
    f.PixCopiaECola = b.Pix;
    f.Detalhes = t.Detalhes;
    // The detailed invoice lists the document even when the caller gave no lines.
    if (f.Detalhes.isEmpty() && c.LayoutImpressao == regras_boleto::kLayoutFaturaDetalhada)
        f.Detalhes = regras_boleto::DetalhesDaFatura(numero, t.Vencimento, b.Valor);
    f.Logo = t.Logo;
    f.Verso = t.Verso;
    f.CedenteEndereco = (c.Endereco + QStringLiteral(" - ") + c.Bairro + QStringLiteral(" - ") + c.Cidade + QLatin1Char('/') + c.UF +
                         QStringLiteral(" - CEP ") + c.Cep).trimmed();
    boleto::DesenharBoletoPdf(f, b.Pdf);
}

int InserirNoGerenciador(TDados& d, const TTituloParaBoleto& t, const TBoletoEmitido& b, const QString& instrucao1,
                         const QString& instrucao2) {
    const int codigo = d.Numerador(QStringLiteral("BOLETO_GERENCIADOR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO BOLETO_GERENCIADOR (CODIGO, NOSSO_NUMERO, LINHA_DIGITAVEL, VENCIMENTO, DATA_DOCUMENTO, DATA_PROCESSAMENTO, "
        "NUMERO_DOCUMENTO, VALOR_DOCUMENTO, SACADO_NOME_SACADO, SACADO_CNPJCPF, INSTRUCAO1, INSTRUCAO2, PATH_PDF_BOLETO, "
        "FK_CRECEBER, FK_NFE_FATURA) VALUES (:C, :NN, :LINHA, :VENC, :DOC, :PROC, :NUM, :VALOR, :NOME, :CPF, :I1, :I2, :PDF, :T, 0)"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Param(QStringLiteral("NN")) = b.NossoNumero;
    q.Param(QStringLiteral("LINHA")) = b.Linha;
    q.Param(QStringLiteral("VENC")) = t.Vencimento;
    q.Param(QStringLiteral("DOC")) = t.Data.isValid() ? QVariant(t.Data) : QVariant();
    q.Param(QStringLiteral("PROC")) = Relogio::Agora().date();
    q.Param(QStringLiteral("NUM")) = QString::number(b.NBoleto);
    q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(b.Valor);
    q.Param(QStringLiteral("NOME")) = t.Razao.left(150);
    q.Param(QStringLiteral("CPF")) = t.Documento;
    q.Param(QStringLiteral("I1")) = instrucao1.left(250);
    q.Param(QStringLiteral("I2")) = instrucao2.left(250);
    q.Param(QStringLiteral("PDF")) = b.Pdf.left(500);
    q.Param(QStringLiteral("T")) = t.Codigo;
    q.Executar();
    return codigo;
}
// The slip of a boleto the bank registered, drawn with the bank's own bar code.
void DesenharRegistrado(const TConfigCobranca& c, const TTituloParaBoleto& t, TBoletoEmitido& b, const QString& pastaPdf) {
    const boleto::TBancoConhecido* banco = boleto::BancoPorNumero(c.Conta.Banco);
    if (b.CodigoBarras.size() != 44 && boleto::SoDigitos(b.Linha) && b.Linha.size() == 47) b.CodigoBarras = boleto::CodigoDaLinha(b.Linha);
    if (!boleto::CodigoBarrasValido(b.CodigoBarras))
        throw Excecao(QString::fromUtf8("O banco registrou o boleto do título %1 mas não devolveu um código de barras válido: "
                                        "abra a cobrança pelo painel do banco.").arg(t.Codigo));
    b.Linha = boleto::LinhaDigitavel(b.CodigoBarras);
    b.Pdf = QDir(pastaPdf).filePath(QStringLiteral("Boleto_%1_%2.pdf").arg(t.Codigo).arg(t.NBoleto));
    Desenhar(c, *banco, t, b);
}

// The title's due date or value moved since the bank registered it (half a
// centavo or more): the second copy would not be the boleto paid.
bool MudouDepoisDoRegistro(const TRegistroGuardado& g, const QDate& vencimento, const Decimal& valor) {
    Decimal diferenca = g.Valor - valor;
    if (diferenca < Decimal()) diferenca = -diferenca;
    return g.Vencimento != vencimento || diferenca >= Decimal(5, 3);
}

QString Dinheiro(const Decimal& v) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.Arredondado(2).ParaDouble(), 'f', 2);
}

// The bank's PDF of a second copy whose kept file is gone: downloaded again
// from the kept link under a name of its own (the link when it does not come).
QString SegundaViaDoPdf(TDados& d, const TTituloParaBoleto& t, const TRegistroGuardado& g, const QString& link) {
    const QDate hoje = Relogio::Agora().date();
    const QString arquivo = QDir(PastaDosPdfsDoBanco())
                                .filePath(hoje.toString(QStringLiteral("yyyyMM")) + QStringLiteral("/Boleto_%1_2via_").arg(t.NBoleto) +
                                          hoje.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".pdf"));
    LogPasso(kBoleto, QStringLiteral("2a via do boleto: baixando o PDF do banco de novo"),
             QStringLiteral("titulo %1, boleto %2").arg(t.Codigo).arg(t.NBoleto));
    const QString pdf = BaixarPdfDoBanco(link, arquivo, QString::number(t.NBoleto));
    if (pdf == arquivo)
        d.GravarAtomico(QStringLiteral("PDF da 2a via"), [&] {
            TConsulta q(d.Conexao, QStringLiteral("UPDATE BOLETO_GERENCIADOR SET PATH_PDF_BOLETO = :P WHERE CODIGO = :C"));
            q.Param(QStringLiteral("P")) = pdf.left(500);
            q.Param(QStringLiteral("C")) = g.Codigo;
            q.Executar();
        });
    return pdf;
}

// The second copy of a boleto live at the bank: the bank's PDF kept (or its
// link), or the slip drawn from the kept registration once its bar code is
// checked. False with the reason when it does not come out.
bool SegundaViaDoTitulo(TDados& d, const TConfigCobranca& c, const TTituloParaBoleto& t, const QString& pastaPdf, TBoletoEmitido& b,
                        QString& oMotivo) {
    const QString log = QStringLiteral("titulo %1, boleto %2").arg(t.Codigo).arg(t.NBoleto);
    const TRegistroGuardado g = RegistroGuardadoDoTitulo(d, t.Codigo, t.NBoleto);
    b.Titulo = t.Codigo;
    b.NBoleto = t.NBoleto;
    b.Valor = ValorDoBoleto(d, t.Codigo, t.Valor).Arredondado(2);
    b.Vencimento = t.Vencimento;
    b.Codigo = g.Codigo;
    b.NossoNumero = g.NossoNumero;
    if (g.Existe && MudouDepoisDoRegistro(g, t.Vencimento, b.Valor)) {
        oMotivo = QString::fromUtf8("o título mudou depois do registro (o boleto registrado é de R$ %1, com vencimento em %2): use "
                                    "Boleto novo")
                      .arg(Dinheiro(g.Valor), g.Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        LogAviso(kBoleto, QStringLiteral("2a via recusada: o titulo mudou depois do registro"), log);
        return false;
    }
    if (regras_boleto::BoletoSoPorPdfDoBanco(c.TipoCobranca)) {
        if (g.Existe && !g.Pdf.isEmpty() && QFile::exists(g.Pdf)) {
            b.Pdf = g.Pdf;
            LogInfo(kBoleto, QStringLiteral("2a via do boleto: o PDF guardado"), log);
            return true;
        }
        const QString link = g.Existe ? regras_boleto::LinkDoPdfNoJson(c.TipoCobranca, g.Json) : QString();
        if (link.isEmpty()) {
            oMotivo = QString::fromUtf8("o registro não guardou o PDF nem o link do boleto: abra a cobrança pelo painel do banco");
            LogAviso(kBoleto, QStringLiteral("2a via recusada: sem PDF e sem link guardados"), log);
            return false;
        }
        b.Pdf = SegundaViaDoPdf(d, t, g, link);
        return true;
    }
    const QString codigo = g.Existe ? regras_boleto::LinhaParaCodigoDeBarras(g.Linha) : QString();
    if (codigo.isEmpty() || !boleto::CodigoBarrasValido(codigo)) {
        oMotivo = regras_boleto::MotivoSegundaViaRecusada(
            g.Existe ? regras_boleto::TFalhaSegundaVia::SemLinha : regras_boleto::TFalhaSegundaVia::SemRegistro, {});
        LogAviso(kBoleto, QStringLiteral("2a via recusada: o boleto nao confere com o registrado"),
                 log + (g.Existe ? QStringLiteral(": o registro nao guardou a linha digitavel do banco")
                                 : QStringLiteral(": sem linha no gerenciador")));
        return false;
    }
    const TConferenciaDoCodigo conf = ConferirCodigoDoBanco(c, codigo, g.NossoNumero, QString::number(t.NBoleto), t.Vencimento, b.Valor);
    if (!conf.Confere) {
        oMotivo = regras_boleto::MotivoSegundaViaRecusada(regras_boleto::TFalhaSegundaVia::NaoConfere, conf.Diferencas);
        LogAviso(kBoleto, QStringLiteral("2a via recusada: o boleto nao confere com o registrado"), log + QStringLiteral(": ") + conf.Motivo);
        return false;
    }
    b.CodigoBarras = codigo;
    b.Linha.clear();
    if (c.Pix) b.Pix = regras_boleto::PixCopiaEColaNoJson(c.TipoCobranca, c.VersaoApi, g.Json);
    DesenharRegistrado(c, t, b, pastaPdf);
    LogInfo(kBoleto, QStringLiteral("2a via do boleto: impressao conferida"), log);
    return true;
}

QString StatusDoRegistro(TDados& d, int titulo) {
    TConsulta st(d.Conexao, QStringLiteral("SELECT COALESCE(REGISTRO_STATUS, '') FROM CRECEBER WHERE CODIGO = :C"));
    st.Param(QStringLiteral("C")) = titulo;
    st.Abrir();
    return st.Vazia() ? QString() : st.Campo(0).ComoTexto();
}

// The title keeps the path of its boleto's PDF as an issue through the
// remittance does (the browser row too, for a slip drawn here; the bank's own
// PDF is already on it).
void GravarPdfDoRegistrado(TDados& d, const TBoletoEmitido& b, bool tambemNoGerenciador) {
    if (b.Pdf.isEmpty()) return;
    d.GravarAtomico(QStringLiteral("PDF do boleto registrado"), [&] {
        if (tambemNoGerenciador) {
            TConsulta g(d.Conexao, QStringLiteral("UPDATE BOLETO_GERENCIADOR SET PATH_PDF_BOLETO = :P WHERE CODIGO = :C"));
            g.Param(QStringLiteral("P")) = b.Pdf.left(500);
            g.Param(QStringLiteral("C")) = b.Codigo;
            g.Executar();
        }
        TConsulta t(d.Conexao, QStringLiteral("UPDATE CRECEBER SET PATH_PDF_BOLETO = :P WHERE CODIGO = :C"));
        t.Param(QStringLiteral("P")) = b.Pdf.left(500);
        t.Param(QStringLiteral("C")) = b.Titulo;
        t.Executar();
    });
}

// The boletos the bank confirmed, drawn with its bar code once it agrees with
// the configuration's (the bank's PDF for the banks that only give that).
QList<TBoletoEmitido> DesenharConfirmados(TDados& d, const TConfigCobranca& c, const QList<TRegistroFeito>& feitos,
                                          const QHash<int, TTituloParaBoleto>& lidos, const QString& pastaPdf) {
    const bool soPdf = regras_boleto::BoletoSoPorPdfDoBanco(c.TipoCobranca);
    TBoletosQueNaoConferem naoConferem(QStringLiteral("impresso"));
    QList<TBoletoEmitido> emitidos;
    for (const TRegistroFeito& f : feitos) {
        const TTituloParaBoleto& t = lidos[f.Titulo];
        TBoletoEmitido b;
        b.Titulo = f.Titulo;
        b.NBoleto = t.NBoleto;
        b.Codigo = f.Gerenciador;
        b.Valor = ValorDoBoleto(d, f.Titulo, t.Valor).Arredondado(2);
        b.Vencimento = t.Vencimento;
        b.NossoNumero = regras_boleto::NossoNumeroDaResposta(f.Resposta);
        if (soPdf) {
            b.Pdf = f.Pdf;
        } else {
            b.CodigoBarras = regras_boleto::CodigoDeBarrasDaResposta(f.Resposta);
            b.Linha = regras_boleto::LinhaDigitavelDaResposta(c.TipoCobranca, f.Resposta);
            const QString doBanco = b.CodigoBarras.isEmpty() ? b.Linha : b.CodigoBarras;
            if (!naoConferem.Anotar(QString::number(t.NBoleto),
                                    ConferirCodigoDoBanco(c, doBanco, b.NossoNumero, QString::number(t.NBoleto), t.Vencimento, b.Valor)))
                continue;
            if (c.Pix) b.Pix = regras_boleto::PixCopiaEColaNoJson(c.TipoCobranca, c.VersaoApi, f.Resposta.Json);
            DesenharRegistrado(c, t, b, pastaPdf);
        }
        GravarPdfDoRegistrado(d, b, !soPdf);
        LogInfo(kBoleto, QStringLiteral("boleto registrado online"),
                QStringLiteral("titulo %1, boleto %2, nosso numero %3").arg(b.Titulo).arg(b.NBoleto).arg(b.NossoNumero));
        emitidos << b;
    }
    naoConferem.Avisar(c.TipoCobranca);
    return emitidos;
}

QList<TBoletoEmitido> EmitirOnline(TDados& d, const TConfigCobranca& c, const QList<int>& titulos, const QString& pastaPdf,
                                   const QString& modulo) {
    if (!boleto::ApiDoBancoDisponivel(c.TipoCobranca))
        throw Excecao(regras_boleto::MensagemSemApiNoSistema(c.TipoCobranca));
    if (!QDir().mkpath(pastaPdf)) throw Excecao(QString::fromUtf8("Não foi possível criar a pasta %1.").arg(pastaPdf));
    QList<int> emitir, registrados, segundaVia;
    for (int titulo : titulos)
        (regras_boleto::BoletoVivoNoBanco(StatusDoRegistro(d, titulo)) ? registrados : emitir) << titulo;
    if (!registrados.isEmpty()) {
        switch (PerguntarBoletoJaRegistrado(d, c, registrados, titulos.size(), modulo)) {
        case TEscolhaRegistrado::Cancelar:
            return {};
        case TEscolhaRegistrado::SegundaVia:
            segundaVia = registrados;
            break;
        case TEscolhaRegistrado::BoletoNovo:
            emitir << BaixarParaBoletoNovo(d, registrados, modulo);
            break;
        }
    }
    QList<TTituloOnline> novos;
    QHash<int, TTituloParaBoleto> lidos;
    for (int titulo : emitir) {
        d.GravarAtomico(QStringLiteral("boleto do titulo %1").arg(titulo), [&] {
            TConsulta trava(d.Conexao, QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE CODIGO = :C WITH LOCK"));
            trava.Param(QStringLiteral("C")) = titulo;
            trava.Abrir();
            Conferir(LerTitulo(d, titulo));
            UpdateTipoBoleto(d, titulo);
        });
        lidos.insert(titulo, LerTitulo(d, titulo));
        novos << MontarTituloCREceber(d, c, titulo);
    }
    QString msg;
    QList<TRegistroFeito> feitos;
    const bool ok = novos.isEmpty() || RegistrarBoletosOnline(d, c, novos, msg, &feitos);
    QList<TBoletoEmitido> emitidos = DesenharConfirmados(d, c, feitos, lidos, pastaPdf);
    if (!ok) throw Excecao(msg);
    QStringList recusas;
    for (int titulo : segundaVia) {
        const TTituloParaBoleto t = LerTitulo(d, titulo);
        TBoletoEmitido b;
        QString motivo;
        if (SegundaViaDoTitulo(d, c, t, pastaPdf, b, motivo))
            emitidos << b;
        else
            recusas << QString::fromUtf8("Título ") + DocDoTitulo(d, titulo) + QStringLiteral(": ") + motivo + QLatin1Char('.');
    }
    if (!recusas.isEmpty())
        Avisar(QString::fromUtf8("2ª via do boleto"), QString::fromUtf8("A 2ª via de %1 boleto(s) não saiu.").arg(recusas.size()),
               recusas);
    // In the order the caller listed the titles.
    std::stable_sort(emitidos.begin(), emitidos.end(), [&](const TBoletoEmitido& a, const TBoletoEmitido& b) {
        return titulos.indexOf(a.Titulo) < titulos.indexOf(b.Titulo);
    });
    return emitidos;
}
}  // namespace

void DesenharBoleto(const TConfigCobranca& c, const TSlipBoleto& s, TBoletoEmitido& b) {
    const boleto::TBancoConhecido* banco = boleto::BancoPorNumero(c.Conta.Banco);
    if (!banco) throw Excecao(QString::fromUtf8("O banco da configuração de cobrança não é conhecido."));
    if (b.CodigoBarras.size() != 44 && boleto::SoDigitos(b.Linha) && b.Linha.size() == 47) b.CodigoBarras = boleto::CodigoDaLinha(b.Linha);
    if (b.CodigoBarras.isEmpty()) {
        if (!banco->DesenhaBoleto) throw Excecao(QString::fromUtf8("O boleto deste banco só sai pelo registro online no banco."));
        const QString numero = s.Numero.isEmpty() ? QString::number(s.NBoleto) : s.Numero;
        b.CodigoBarras = boleto::MontarCodigoBarras(c.Conta.Banco, s.Vencimento, b.Valor.Mantissa(), boleto::CampoLivre(c.Conta, numero));
        b.NossoNumero = boleto::NossoNumeroImpresso(c.Conta, numero);
    }
    if (!boleto::CodigoBarrasValido(b.CodigoBarras))
        throw Excecao(QString::fromUtf8("O banco não devolveu um código de barras válido para o boleto %1: abra a cobrança pelo "
                                        "painel do banco.").arg(s.Numero.isEmpty() ? QString::number(s.NBoleto) : s.Numero));
    b.Linha = boleto::LinhaDigitavel(b.CodigoBarras);
    QDir().mkpath(QFileInfo(b.Pdf).absolutePath());
    Desenhar(c, *banco, s, b);
}

QString PastaDosBoletos() { return QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Boleto/Pdf")); }

QList<TBoletoEmitido> EmitirBoletos(TDados& d, const QList<int>& titulos, const QString& pastaPdf, const QString& modulo) {
    const TConfigCobranca c = ConfigurarBoleto(d);
    if (c.Online) return EmitirOnline(d, c, titulos, pastaPdf, modulo);
    const boleto::TBancoConhecido* banco = boleto::BancoPorNumero(c.Conta.Banco);
    if (!banco || !banco->DesenhaBoleto)
        throw Excecao(QString::fromUtf8("O boleto deste banco só sai pelo registro online no banco."));
    if (!QDir().mkpath(pastaPdf)) throw Excecao(QString::fromUtf8("Não foi possível criar a pasta %1.").arg(pastaPdf));
    QList<TBoletoEmitido> emitidos;
    for (int titulo : titulos) {
        TBoletoEmitido b;
        d.GravarAtomico(QStringLiteral("boleto do titulo %1").arg(titulo), [&] {
            b = TBoletoEmitido();
            TConsulta trava(d.Conexao, QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE CODIGO = :C WITH LOCK"));
            trava.Param(QStringLiteral("C")) = titulo;
            trava.Abrir();
            Conferir(LerTitulo(d, titulo));
            UpdateTipoBoleto(d, titulo);
            const TTituloParaBoleto t = LerTitulo(d, titulo);
            b.Titulo = titulo;
            b.NBoleto = t.NBoleto;
            b.Valor = ValorDoBoleto(d, titulo, t.Valor).Arredondado(2);
            if (b.Valor <= Decimal(0, 2) || b.Valor > kMaximo)
                throw Excecao(QString::fromUtf8("O valor do boleto do título %1 vai de 0,01 a 99.999.999,99.").arg(titulo));
            b.Vencimento = t.Vencimento;
            const QString numero = QString::number(t.NBoleto);
            b.CodigoBarras = boleto::MontarCodigoBarras(c.Conta.Banco, t.Vencimento, b.Valor.Mantissa(),
                                                        boleto::CampoLivre(c.Conta, numero));
            b.Linha = boleto::LinhaDigitavel(b.CodigoBarras);
            b.NossoNumero = boleto::NossoNumeroImpresso(c.Conta, numero);
            b.Pdf = QDir(pastaPdf).filePath(QStringLiteral("Boleto_%1_%2.pdf").arg(titulo).arg(t.NBoleto));
            Desenhar(c, *banco, t, b);
            b.Codigo = InserirNoGerenciador(d, t, b, c.Instrucao1, c.Instrucao2);
            TConsulta pdf(d.Conexao, QStringLiteral("UPDATE CRECEBER SET PATH_PDF_BOLETO = :P WHERE CODIGO = :C"));
            pdf.Param(QStringLiteral("P")) = b.Pdf.left(500);
            pdf.Param(QStringLiteral("C")) = titulo;
            pdf.Executar();
        });
        LogInfo(kBoleto, QStringLiteral("boleto emitido"),
                QStringLiteral("titulo %1, boleto %2, linha %3").arg(titulo).arg(b.NBoleto).arg(b.Linha));
        emitidos << b;
    }
    return emitidos;
}

QList<TBoletoEmitido> ImprimirBoletosRegistrados(TDados& d, const QList<int>& titulos, const QString& pastaPdf,
                                                 const QString& modulo, QStringList& oRecusas) {
    oRecusas.clear();
    const TConfigCobranca c = ConfigurarBoleto(d);
    if (!QDir().mkpath(pastaPdf)) throw Excecao(QString::fromUtf8("Não foi possível criar a pasta %1.").arg(pastaPdf));
    QList<TBoletoEmitido> impressos;
    for (int titulo : titulos) {
        QString motivo = QString::fromUtf8("o banco não tem boleto registrado dele");
        TBoletoEmitido b;
        if (regras_boleto::BoletoVivoNoBanco(StatusDoRegistro(d, titulo)) &&
            SegundaViaDoTitulo(d, c, LerTitulo(d, titulo), pastaPdf, b, motivo)) {
            LogInfo(modulo, QStringLiteral("boleto novo impresso"), QStringLiteral("titulo %1, boleto %2").arg(titulo).arg(b.NBoleto));
            impressos << b;
            continue;
        }
        oRecusas << QString::fromUtf8("Título ") + DocDoTitulo(d, titulo) + QStringLiteral(": ") + motivo + QLatin1Char('.');
    }
    return impressos;
}
