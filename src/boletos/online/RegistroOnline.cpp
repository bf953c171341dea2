/*
 * Registers boletos of receivables at the bank, writes them off there, and keeps both outcomes in
 * CRECEBER and BOLETO_GERENCIADOR. Both operations follow the same path: the intention is
 * committed first, the bank is called outside any transaction, and its answers are saved in a
 * second transaction. REGISTRO_STATUS holds R after a confirmed registration, E after a refused
 * one, P while a write-off is pending and B once it is confirmed. A register row marked REGISTRO
 * PEDIDO is what lets a later registration ask the bank about an earlier attempt before sending it
 * again. Titles need their boleto numbers before they are assembled, because that number links a
 * title to its register row.
 */
#include "boletos/online/RegistroOnline.h"

#include "boletos/RegrasBoleto.h"
#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace {
const QString kBoleto = QStringLiteral("Boleto");
const QString kPedido = QStringLiteral("REGISTRO PEDIDO");

// Keeps the digits 0 to 9 and drops the rest: "12.345-678" becomes "12345678".
QString Digitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

// The statement of `leituras` (by CODIGO, FK_VENDA, FK_NFE, FK_OS) for the
// column: written out whole, so no text is ever joined into SQL.
QString LeituraPorColuna(const QString& coluna, const QStringList& leituras) {
    // The position here picks the statement, so both callers must list theirs in this order.
    // FK_NFE is at index 2 and takes the third statement.
    static const QStringList colunas = {QStringLiteral("CODIGO"), QStringLiteral("FK_VENDA"), QStringLiteral("FK_NFE"),
                                        QStringLiteral("FK_OS")};
    const qsizetype i = colunas.indexOf(coluna);
    // Stops an unknown column before the list is indexed with -1.
    if (i < 0) throw Excecao(QString::fromUtf8("Coluna de títulos desconhecida: %1.").arg(coluna));
    return leituras[i];
}

// A title that no longer exists gives an empty status here, not an error.
QString StatusDoTitulo(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT REGISTRO_STATUS FROM CRECEBER WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulo;
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto();
}

// The row kept as asked for this title and number, 0 when none.
int PedidoPendente(TDados& d, int titulo, int nboleto) {
    // MAX gives one row even when nothing matches, with a null value; hence the null test below
    // instead of a test for an empty result.
    TConsulta q(d.Conexao, QStringLiteral("SELECT MAX(CODIGO) FROM BOLETO_GERENCIADOR WHERE FK_CRECEBER = :T AND "
                                          "NUMERO_DOCUMENTO = :N AND STATUS = 'REGISTRO PEDIDO'"));
    q.Param(QStringLiteral("T")) = titulo;
    q.Param(QStringLiteral("N")) = QString::number(nboleto);
    q.Abrir();
    return q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
}

// The row is found again by title and document number, so SeuNumero must be the same text
// PedidoPendente searches for. MontarTituloCREceber makes both from NBOLETO. The caller runs this
// inside its transaction, with the title locked.
int InserirPedido(TDados& d, const TTituloOnline& t) {
    const int codigo = d.Numerador(QStringLiteral("BOLETO_GERENCIADOR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO BOLETO_GERENCIADOR (CODIGO, VENCIMENTO, DATA_DOCUMENTO, DATA_PROCESSAMENTO, NUMERO_DOCUMENTO, "
        "VALOR_DOCUMENTO, SACADO_NOME_SACADO, SACADO_CNPJCPF, FK_CRECEBER, FK_NFE_FATURA, STATUS) "
        "VALUES (:C, :VENC, :HOJE, :HOJE, :NUM, :VALOR, :NOME, :CPF, :T, 0, 'REGISTRO PEDIDO')"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Param(QStringLiteral("VENC")) = t.Api.Vencimento;
    q.Param(QStringLiteral("HOJE")) = Relogio::Agora().date();
    q.Param(QStringLiteral("NUM")) = t.Api.SeuNumero.left(30);
    q.Param(QStringLiteral("VALOR")) = QVariant::fromValue(t.Api.Valor);
    q.Param(QStringLiteral("NOME")) = t.Api.SacadoNome.left(100);
    q.Param(QStringLiteral("CPF")) = t.Api.SacadoDocumento.left(20);
    q.Param(QStringLiteral("T")) = t.Codigo;
    q.Executar();
    return codigo;
}

// Records the bank's answer on the title, whether accepted or refused. The history is cut to 200
// characters after trimming.
void GravarResposta(TDados& d, int titulo, const QString& status, const QString& historico) {
    TConsulta q(d.Conexao, QStringLiteral("UPDATE CRECEBER SET REGISTRO_STATUS = :STATUS, REGISTRO_DATA = CURRENT_TIMESTAMP, "
                                          "REGISTRO_HISTORICO = :HIST WHERE CODIGO = :CODIGO"));
    q.Param(QStringLiteral("STATUS")) = status;
    q.Param(QStringLiteral("HIST")) = historico.trimmed().left(200);
    q.Param(QStringLiteral("CODIGO")) = titulo;
    q.Executar();
}

// Turns the pending request into the registration by updating the same row. From then on
// PedidoPendente no longer finds it, and RegistroGuardadoDoTitulo can. The bank's whole reply is
// kept because the write-off may later look for the charge id in it.
void GravarRegistrado(TDados& d, const TConfigCobranca& c, int gerenciador, const boleto::TRespostaApi& r) {
    TConsulta q(d.Conexao, QStringLiteral("UPDATE BOLETO_GERENCIADOR SET STATUS = 'REGISTRADO', NOSSO_NUMERO = :NN, "
                                          "LINHA_DIGITAVEL = :LINHA, RETORNO_WEB_SERVICE = :WS WHERE CODIGO = :C"));
    q.Param(QStringLiteral("NN")) = regras_boleto::NossoNumeroDaResposta(r).left(50);
    q.Param(QStringLiteral("LINHA")) = regras_boleto::LinhaDigitavelDaResposta(c.TipoCobranca, r).left(80);
    q.Param(QStringLiteral("WS")) = r.Json;
    q.Param(QStringLiteral("C")) = gerenciador;
    q.Executar();
}

// The bank's PDF of a boleto that exists only as that file, downloaded beside
// the program; the link itself when the download fails.
QString PdfDoBanco(const boleto::TRespostaApi& r, const QString& documento, int ordem) {
    // An empty result means the reply carried no link. That is logged and does not undo the
    // registration.
    const QString link = regras_boleto::LinkDoPdfDaResposta(r);
    if (link.isEmpty()) {
        LogAviso(kBoleto, QStringLiteral("o banco nao devolveu o link do PDF"), documento);
        return {};
    }
    const QDate hoje = Relogio::Agora().date();
    // The month becomes a folder and the position in the batch ends the name. Document 123, first
    // in the batch on 5 March 2025, gives 202503/Boleto_123_05032025_1.pdf.
    const QString arquivo = QDir(PastaDosPdfsDoBanco())
                                .filePath(hoje.toString(QStringLiteral("yyyyMM")) + QStringLiteral("/Boleto_") + Digitos(documento) +
                                          QLatin1Char('_') + hoje.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') +
                                          QString::number(ordem) + QStringLiteral(".pdf"));
    LogPasso(kBoleto, QStringLiteral("baixando o PDF do banco"), documento);
    return BaixarPdfDoBanco(link, arquivo, documento);
}
}  // namespace

// Gives operators a name for the title: its DOC or, when that is blank or the row is gone, the
// title code.
QString DocDoTitulo(TDados& d, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT TRIM(COALESCE(DOC, '')) FROM CRECEBER WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulo;
    q.Abrir();
    const QString doc = q.Vazia() ? QString() : q.Campo(0).ComoTexto();
    return doc.isEmpty() ? QString::number(titulo) : doc;
}

// Errors while downloading or saving do not reach the caller: they are logged and the link is
// returned in place of the path. Callers can store either one, and the link still leads to the
// boleto.
QString BaixarPdfDoBanco(const QString& link, const QString& arquivo, const QString& documento) {
    try {
        const QByteArray pdf = boleto::TClienteApiBanco::BaixarPdf(link);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        // QSaveFile writes to a temporary file and takes the final name at commit, so an
        // interrupted write leaves no half PDF under that name. The short-write test catches a
        // full disk before the commit.
        QSaveFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size() || !f.commit())
            throw Excecao(QString::fromUtf8("Não foi possível gravar %1.").arg(arquivo));
        return arquivo;
    } catch (const std::exception& e) {
        LogErro(kBoleto, QStringLiteral("PDF do banco nao baixado"), QStringLiteral("documento %1: %2").arg(documento, MensagemDaExcecao(e)));
        return link;
    }
}

QString PastaDosPdfsDoBanco() { return QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Boleto/PDF")); }

// Joins the charging options already loaded in the configuration with the credentials read here
// from the company's row.
boleto::TConexaoApi ConexaoDoBanco(TDados& d, const TConfigCobranca& c) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT WS_CLIENT_ID, WS_CLIENT_SECRET, WS_KEY_USER, WS_SCOPE, WS_ARQ_CRT, WS_ARQ_KEY, "
                                          "WS_ARQ_PFX, WS_SENHA_PFX FROM CBR_CONFIG WHERE ID_EMPRESA = :E"));
    q.Param(QStringLiteral("E")) = c.Empresa;
    q.Abrir();
    boleto::TConexaoApi x;
    x.TipoCobranca = c.TipoCobranca;
    x.Homologacao = c.Homologacao;
    x.Versao = c.VersaoApi;
    x.Pix = c.Pix;
    x.Conta = c.Conta;
    x.ArquivoDeLog = QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("Boleto/Logs/BoletoBanco.log"));
    // Without a row for the company, the connection goes back with the general options and no
    // credentials.
    if (q.Vazia()) return x;
    const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    x.ClientId = t(0);
    // The client secret, user key and certificate password go through the secret reader, with the
    // column name passed along; the client id, scope and file paths are plain columns.
    x.ClientSecret = LerSegredoOuVazio(t(1), QStringLiteral("WS_CLIENT_SECRET"), kBoleto).trimmed();
    x.KeyUser = LerSegredoOuVazio(t(2), QStringLiteral("WS_KEY_USER"), kBoleto).trimmed();
    x.Escopo = t(3);
    // An empty scope is filled in for this bank alone, with the read and write permissions for
    // charges. A configured scope is kept as it is.
    if (x.Escopo.isEmpty() && regras_boleto::EhBanco(c.TipoCobranca, "cobBancoInter"))
        x.Escopo = QStringLiteral("boleto-cobranca.read boleto-cobranca.write");
    x.ArqCrt = t(4);
    x.ArqKey = t(5);
    x.ArqPfx = t(6);
    // The password is read only when a PFX file is configured. It is not trimmed like the other
    // fields, since a space can be part of a password.
    if (!x.ArqPfx.isEmpty()) x.SenhaPfx = LerSegredoOuVazio(t(7), QStringLiteral("WS_SENHA_PFX"), kBoleto);
    return x;
}

// Gathers what the bank calls need from the title, its customer and the configuration. The title
// must already have its NBOLETO, because SeuNumero is made from it. Both registration and
// write-off use this, so a change here affects the two.
TTituloOnline MontarTituloCREceber(TDados& d, const TConfigCobranca& c, int titulo) {
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT C.NBOLETO, TRIM(COALESCE(C.DOC, '')), C.DTVENCIMENTO, C.DATA, C.VALOR, P.RAZAO, P.CNPJ, P.ENDERECO, P.NUMERO, "
        "P.BAIRRO, P.MUNICIPIO, P.UF, P.CEP, P.EMAIL1 FROM CRECEBER C LEFT JOIN PESSOA P ON P.CODIGO = C.FKCLIENTE "
        "WHERE C.CODIGO = :C"));
    q.Param(QStringLiteral("C")) = titulo;
    q.Abrir();
    // The LEFT JOIN keeps a title whose customer is missing, so an empty result can only mean that
    // the title itself is gone.
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O título %1 não existe mais. Atualize a lista.").arg(titulo));
    const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    TTituloOnline o;
    o.Codigo = titulo;
    o.NBoleto = q.Campo(0).ComoInteiro();
    o.Doc = t(1).isEmpty() ? QString::number(titulo) : t(1);
    o.Api.SeuNumero = QString::number(o.NBoleto);
    // When the bank assigns the number, "0" is sent in its place. Otherwise the boleto number
    // serves as both SeuNumero and NossoNumero: boleto 57 sends "57" in both.
    const bool bancoNumera = regras_boleto::BancoNumeraOBoleto(c.TipoCobranca, c.Online, c.VersaoApi, c.Conta.Carteira);
    o.Api.NossoNumero = bancoNumera ? QStringLiteral("0") : o.Api.SeuNumero;
    o.Api.Vencimento = q.Campo(2).ComoData();
    o.Api.DataDocumento = q.Campo(3).ComoData();
    // The amount comes from ValorDoBoleto, not straight from the VALOR column, and is rounded to
    // cents.
    o.Api.Valor = ValorDoBoleto(d, titulo, q.Campo(4).ComoDecimal()).Arredondado(2);
    o.Api.SacadoNome = t(5);
    o.Api.SacadoDocumento = Digitos(t(6));
    o.Api.SacadoEndereco = t(7);
    o.Api.SacadoNumero = t(8);
    o.Api.SacadoBairro = t(9);
    o.Api.SacadoCidade = t(10);
    o.Api.SacadoUF = t(11);
    o.Api.SacadoCep = Digitos(t(12));
    o.Api.SacadoEmail = t(13);
    o.Api.Mensagem = c.Instrucao1;
    o.Api.PercMulta = c.PercMulta;
    o.Api.PercJurosMes = c.PercJurosMes;
    return o;
}

// Works in four steps: refuse what cannot be sent, commit the requests, call the bank, save the
// answers. A false result does not mean that nothing was registered: in a mixed batch the
// confirmed titles stay registered and the others are listed in oMsg. The early refusals leave
// oFeitos untouched.
bool RegistrarBoletosOnline(TDados& d, const TConfigCobranca& c, const QList<TTituloOnline>& titulos, QString& oMsg,
                            QList<TRegistroFeito>* oFeitos) {
    oMsg.clear();
    if (titulos.isEmpty()) {
        oMsg = QString::fromUtf8("Nenhum título na lista para registrar.");
        return false;
    }
    if (!boleto::ApiDoBancoDisponivel(c.TipoCobranca)) {
        oMsg = regras_boleto::MensagemSemApiNoSistema(c.TipoCobranca);
        return false;
    }
    // One title with a live boleto refuses the whole batch. This runs before the first write, so
    // the other titles remain as they were.
    for (const TTituloOnline& t : titulos) {
        if (!regras_boleto::BoletoVivoNoBanco(StatusDoTitulo(d, t.Codigo))) continue;
        oMsg = QString::fromUtf8("O título ") + DocDoTitulo(d, t.Codigo) +
               QString::fromUtf8(" já tem boleto registrado no banco: o registro não foi enviado de novo.");
        LogAviso(kBoleto, QStringLiteral("registro recusado: titulo com boleto vivo"), QStringLiteral("titulo %1").arg(t.Codigo));
        return false;
    }
    // Kept as asked before anything leaves: what the bank may already hold
    // is known after a lost reply or a crash.
    QList<int> linhas;
    // Both lists follow the order of titulos: entry i of each belongs to titulos[i]. Later steps
    // depend on this match.
    QList<bool> jaPedidos;
    d.GravarAtomico(QStringLiteral("registro online pedido"), [&] {
        // Emptied inside the block, so that a second run of it would not append to the entries of
        // the first.
        linhas.clear();
        jaPedidos.clear();
        // Another computer registering the same titles waits here for this
        // one's requests to be kept, and then finds them. Locked in one order
        // everywhere, so two batches never wait on each other.
        QList<int> codigos;
        for (const TTituloOnline& t : titulos) codigos << t.Codigo;
        std::sort(codigos.begin(), codigos.end());
        for (int codigo : codigos) {
            // The lock lasts until this transaction ends, so the search for pending requests must
            // come after it, in the same transaction. Searched earlier, two computers could both
            // find none and both insert one.
            TConsulta trava(d.Conexao, QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE CODIGO = :C WITH LOCK"));
            trava.Param(QStringLiteral("C")) = codigo;
            trava.Abrir();
        }
        for (const TTituloOnline& t : titulos) {
            // A request left from an earlier attempt is reused, not doubled. If title 10 has
            // pending row 80, linhas gets 80 and jaPedidos gets true; without one, a new row is
            // inserted and jaPedidos gets false.
            const int pendente = PedidoPendente(d, t.Codigo, t.NBoleto);
            jaPedidos << (pendente > 0);
            linhas << (pendente > 0 ? pendente : InserirPedido(d, t));
        }
    });
    // The bank is called after the commit, so slow replies do not keep the titles locked for other
    // computers.
    boleto::TClienteApiBanco cliente(ConexaoDoBanco(d, c));
    QList<boleto::TRespostaApi> respostas;
    for (int i = 0; i < titulos.size(); ++i) {
        if (jaPedidos[i]) {
            // Asked before without a written answer: the bank says whether it has it.
            const boleto::TRespostaApi achado = cliente.Consultar(titulos[i].Api);
            LogInfo(kBoleto, QStringLiteral("registro pedido antes consultado no banco"),
                    QStringLiteral("titulo %1: %2").arg(titulos[i].Codigo).arg(achado.Encontrado ? QStringLiteral("registrado")
                                                                                                  : QStringLiteral("ausente")));
            // Three outcomes: a boleto that is found counts as the answer; an unconfirmed query
            // also ends here, since sending again could register it twice; only a confirmed query
            // that finds nothing goes on to Incluir.
            if (achado.Encontrado || !achado.Confirmado()) {
                respostas << achado;
                continue;
            }
        }
        boleto::TRespostaApi r = cliente.Incluir(titulos[i].Api);
        if (r.Http == 409) {
            // The bank already holds this document number (another computer
            // sent it a moment ago): what it holds is the registration.
            const boleto::TRespostaApi achado = cliente.Consultar(titulos[i].Api);
            // If the query does not find it, the 409 reply stays and is handled like other replies
            // below.
            if (achado.Encontrado) r = achado;
        }
        // Each title adds exactly one answer, either here or at the continue above, which keeps
        // respostas in step with titulos.
        respostas << r;
    }
    // Http is 0 when no reply came. A refusal from the bank is still an answer, and one answer is
    // enough to go on to saving.
    bool algumaResposta = false;
    for (const boleto::TRespostaApi& r : respostas) algumaResposta = algumaResposta || r.Http > 0;
    // Nothing is written here, so the requests committed above remain for the next attempt.
    if (!algumaResposta) {
        oMsg = QString::fromUtf8("O banco não devolveu retorno do registro online. Verifique o arquivo de log em Boleto\\Logs.");
        LogAviso(kBoleto, QStringLiteral("registro online sem resposta"), QStringLiteral("%1 titulo(s)").arg(titulos.size()));
        return false;
    }
    QStringList falhas;
    QList<TRegistroFeito> feitos;
    try {
        d.GravarAtomico(QStringLiteral("resposta do registro online"), [&] {
            // Results are rebuilt from empty on each run of the block, so messages and finished
            // titles are not repeated.
            falhas.clear();
            feitos.clear();
            // Titles written in one order everywhere (see the locks above).
            QList<int> ordem;
            for (int i = 0; i < respostas.size(); ++i) ordem << i;
            // Positions are sorted, not the titles, so each index still reaches the right title,
            // answer and register row. Titles 30, 10 and 20 give the positions 1, 2, 0.
            std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return titulos[a].Codigo < titulos[b].Codigo; });
            for (int i : ordem) {
                const boleto::TRespostaApi& r = respostas[i];
                const TTituloOnline& t = titulos[i];
                // Names the document in the failure message, falling back to its place in the
                // batch counted from 1.
                const QString documento = t.Api.SeuNumero.isEmpty() ? QString::number(i + 1) : t.Api.SeuNumero;
                if (r.Http == 0) {
                    // Unanswered: the kept request stays, and the next issue asks the bank.
                    falhas << QStringLiteral("Documento ") + documento + QString::fromUtf8(": O banco não respondeu (") +
                                  r.MensagemRetorno + QStringLiteral(").");
                    continue;
                }
                const bool confirmado = r.Confirmado();
                QString texto = regras_boleto::TextoDaResposta(r);
                // A confirmed reply without text would leave the history blank, so a fixed
                // sentence takes its place.
                if (confirmado && texto.isEmpty()) texto = QStringLiteral("Registrado online com sucesso");
                GravarResposta(d, t.Codigo, confirmado ? QStringLiteral("R") : QStringLiteral("E"), texto);
                if (!confirmado) {
                    // The bank answered and did not confirm, so the request is no longer pending.
                    // Its row is removed, and the next attempt inserts a new one and sends without
                    // asking first.
                    TConsulta apaga(d.Conexao, QStringLiteral("DELETE FROM BOLETO_GERENCIADOR WHERE CODIGO = :C"));
                    apaga.Param(QStringLiteral("C")) = linhas[i];
                    apaga.Executar();
                    falhas << QStringLiteral("Documento ") + documento + QStringLiteral(": ") + texto;
                    continue;
                }
                const QString id = regras_boleto::IdDaCobrancaDaResposta(c.TipoCobranca, c.VersaoApi, r);
                // An absent id leaves the stored one alone. The write-off falls back on this
                // column when the saved reply yields no id.
                if (!id.isEmpty()) {
                    TConsulta q(d.Conexao, QStringLiteral("UPDATE CRECEBER SET REGISTRO_ID_EXTERNO = :ID WHERE CODIGO = :CODIGO"));
                    q.Param(QStringLiteral("ID")) = id.left(60);
                    q.Param(QStringLiteral("CODIGO")) = t.Codigo;
                    q.Executar();
                }
                GravarRegistrado(d, c, linhas[i], r);
                // The PDF is left empty at this point and filled in after the commit, for banks
                // whose boleto comes as a file.
                feitos << TRegistroFeito{t.Codigo, linhas[i], r, {}};
            }
        });
    } catch (const std::exception& e) {
        // The bank holds the boletos, this database does not say so yet: the
        // kept requests stay and the next issue finds them at the bank.
        LogErro(kBoleto, QStringLiteral("resposta do registro online nao gravada"), MensagemDaExcecao(e));
        oMsg = QString::fromUtf8("O banco respondeu ao registro, mas a resposta não pôde ser gravada: ") + MensagemDaExcecao(e) +
               QString::fromUtf8("\r\nGere o boleto de novo: o sistema consulta o banco antes de registrar outra vez.");
        return false;
    }
    // Downloads wait until the registrations are committed, so a slow or failed one cannot undo
    // them. Each path is saved in its own transaction, and what is saved may be the link instead
    // of a file.
    if (regras_boleto::BoletoSoPorPdfDoBanco(c.TipoCobranca)) {
        for (int i = 0; i < feitos.size(); ++i) {
            TRegistroFeito& f = feitos[i];
            f.Pdf = PdfDoBanco(f.Resposta, QString::number(f.Titulo), i + 1);
            // With no link in the reply, PATH_PDF_BOLETO is left as it was.
            if (f.Pdf.isEmpty()) continue;
            d.GravarAtomico(QStringLiteral("PDF do banco"), [&] {
                TConsulta q(d.Conexao, QStringLiteral("UPDATE BOLETO_GERENCIADOR SET PATH_PDF_BOLETO = :P WHERE CODIGO = :C"));
                q.Param(QStringLiteral("P")) = f.Pdf.left(500);
                q.Param(QStringLiteral("C")) = f.Gerenciador;
                q.Executar();
            });
        }
    }
    // Handed over before failures are reported, so the caller gets the confirmed titles even when
    // the result is false.
    if (oFeitos) *oFeitos = feitos;
    if (!falhas.isEmpty()) {
        oMsg = QString::fromUtf8("Falha no registro online de %1 boleto(s):\r\n").arg(falhas.size()) + falhas.join(QStringLiteral("\r\n"));
        return false;
    }
    return true;
}

// Returns the number of titles when the whole batch is registered, and -1 with the reason
// otherwise. A -1 can still leave some titles registered. An empty list also gives -1, because the
// registration refuses it.
int RegistrarBoletosNovos(TDados& d, const QList<int>& titulos, QString& oMsg) {
    oMsg.clear();
    try {
        const TConfigCobranca c = ConfigurarBoleto(d);
        // Refused before the titles get their boleto numbers.
        if (!boleto::ApiDoBancoDisponivel(c.TipoCobranca)) {
            oMsg = regras_boleto::MensagemSemApiNoSistema(c.TipoCobranca);
            return -1;
        }
        // Runs over the whole list before any title is assembled, since the assembly reads the
        // NBOLETO given here.
        for (int t : titulos) UpdateTipoBoleto(d, t);
        QList<TTituloOnline> lista;
        for (int t : titulos) lista << MontarTituloCREceber(d, c, t);
        if (!RegistrarBoletosOnline(d, c, lista, oMsg)) return -1;
    } catch (const std::exception& e) {
        oMsg = MensagemDaExcecao(e);
        return -1;
    }
    return titulos.size();
}

// Finds the newest register row for this title and boleto number, leaving out pending requests,
// which carry no bank data yet. A read error is logged and returned as "does not exist", so
// callers cannot tell the two apart.
TRegistroGuardado RegistroGuardadoDoTitulo(TDados& d, int titulo, int nboleto) {
    TRegistroGuardado g;
    try {
        TConsulta q(d.Conexao, QStringLiteral(
            "SELECT FIRST 1 CODIGO, NOSSO_NUMERO, LINHA_DIGITAVEL, PATH_PDF_BOLETO, RETORNO_WEB_SERVICE, VENCIMENTO, "
            "VALOR_DOCUMENTO FROM BOLETO_GERENCIADOR WHERE FK_CRECEBER = :T AND NUMERO_DOCUMENTO = :N AND "
            "COALESCE(STATUS, '') <> 'REGISTRO PEDIDO' ORDER BY CODIGO DESC"));
        q.Param(QStringLiteral("T")) = titulo;
        q.Param(QStringLiteral("N")) = QString::number(nboleto);
        q.Abrir();
        if (q.Vazia()) return g;
        g.Existe = true;
        g.Codigo = q.Campo(0).ComoInteiro();
        g.NossoNumero = q.Campo(1).ComoTexto().trimmed();
        g.Linha = q.Campo(2).ComoTexto().trimmed();
        g.Pdf = q.Campo(3).ComoTexto().trimmed();
        g.Json = q.Campo(4).ComoTexto();
        g.Vencimento = q.Campo(5).ComoData();
        g.Valor = q.Campo(6).ComoDecimal();
    } catch (const std::exception& e) {
        LogErro(kBoleto, QStringLiteral("registro guardado nao lido no gerenciador"),
                QStringLiteral("titulo %1: %2").arg(titulo).arg(MensagemDaExcecao(e)));
        // Drops fields filled before the error, so a half-read registration is not taken for a
        // whole one.
        g = TRegistroGuardado();
    }
    return g;
}

// Writes off the registered boletos of the titles selected by one column. It collects the ids,
// marks the titles P, calls the bank and saves the answers. A false result tells the caller that
// the charge may still be live at the bank; oBaixados can be above zero even then.
bool BaixarBoletosOnlinePor(TDados& d, const QString& coluna, int valor, int& oBaixados, QString& oMsg, const QString& doc,
                            const QString& modulo) {
    oBaixados = 0;
    oMsg.clear();
    // A code of zero or less stands for no document, so there is nothing to write off and the
    // result is success. The same holds below when no title is registered.
    if (valor <= 0) return true;
    // R marks a registered boleto and P a write-off requested earlier without confirmation.
    // Selecting both is what makes a retry pick up the unfinished ones.
    TConsulta q(d.Conexao, LeituraPorColuna(coluna, {
        QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE CODIGO = :VD AND "
                       "UPPER(TRIM(COALESCE(REGISTRO_STATUS, ''))) IN ('R', 'P') ORDER BY CODIGO"),
        QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE FK_VENDA = :VD AND "
                       "UPPER(TRIM(COALESCE(REGISTRO_STATUS, ''))) IN ('R', 'P') ORDER BY CODIGO"),
        QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE FK_NFE = :VD AND "
                       "UPPER(TRIM(COALESCE(REGISTRO_STATUS, ''))) IN ('R', 'P') ORDER BY CODIGO"),
        QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE FK_OS = :VD AND "
                       "UPPER(TRIM(COALESCE(REGISTRO_STATUS, ''))) IN ('R', 'P') ORDER BY CODIGO")}));
    q.Param(QStringLiteral("VD")) = valor;
    q.Abrir();
    QList<int> codigos;
    for (; !q.Eof(); q.Proximo()) codigos << q.Campo(0).ComoInteiro();
    q.Fechar();
    if (codigos.isEmpty()) return true;
    if (!RegistroOnlineAtivo(d)) {
        // Registered while the company charged online and the configuration
        // changed since: this program can no longer ask the write-off.
        QStringList t;
        for (int c : codigos) t << QString::number(c);
        oMsg = QString::fromUtf8("O boleto do(s) título(s) %1 está registrado no banco, mas a configuração de cobrança não "
                                 "registra mais online: baixe a cobrança no banco antes.").arg(t.join(QStringLiteral(", ")));
        LogAviso(modulo, QStringLiteral("baixa online pedida sem o registro online"), doc);
        return false;
    }
    LogPasso(modulo, QStringLiteral("Baixando boleto registrado no banco"), doc);
    TConfigCobranca c;
    QList<boleto::TTituloApi> slips;
    try {
        c = ConfigurarBoleto(d);
        // Ids are collected for the whole list before any title is marked. One title without an id
        // stops the operation with no status changed and nothing asked of the bank.
        for (int codigo : codigos) {
            TTituloOnline t = MontarTituloCREceber(d, c, codigo);
            QString id;
            if (regras_boleto::BaixaPeloIdDaCobranca(c.TipoCobranca, c.Pix)) {
                // For banks that write off by charge id, the saved reply is tried first and
                // REGISTRO_ID_EXTERNO second. The column still helps when the register row is
                // missing or could not be read.
                id = regras_boleto::IdDaCobrancaNoJson(c.TipoCobranca, c.VersaoApi, RegistroGuardadoDoTitulo(d, codigo, t.NBoleto).Json);
                if (id.isEmpty()) {
                    TConsulta x(d.Conexao, QStringLiteral("SELECT TRIM(COALESCE(REGISTRO_ID_EXTERNO, '')) FROM CRECEBER WHERE CODIGO = :C"));
                    x.Param(QStringLiteral("C")) = codigo;
                    x.Abrir();
                    id = x.Campo(0).ComoTexto();
                }
            } else {
                // Other banks use the nosso número kept at registration, which may have been
                // assigned by the bank; the one assembled from the title serves when none was
                // kept.
                id = RegistroGuardadoDoTitulo(d, codigo, t.NBoleto).NossoNumero;
                if (id.isEmpty()) id = t.Api.NossoNumero;
            }
            if (!regras_boleto::AplicarIdDaCobranca(c.TipoCobranca, c.Pix, id)) {
                oMsg = regras_boleto::MensagemSemIdDaCobranca(c.TipoCobranca, QString::fromUtf8("do título ") + t.Doc);
                LogAviso(modulo, QStringLiteral("Baixa nao pedida: boleto sem o id da cobranca"),
                         doc + QStringLiteral(": titulo %1").arg(codigo));
                return false;
            }
            LogInfo(modulo, QStringLiteral("Baixa pelo id da cobranca"), doc + QStringLiteral(": titulo %1 -> %2").arg(codigo).arg(id));
            // The id found replaces the assembled number, because the write-off request carries it
            // in this field.
            t.Api.NossoNumero = id;
            slips << t.Api;
        }
        // Committed before anything leaves: a write-off cut short is retried.
        d.GravarAtomico(QStringLiteral("baixa online pedida"), [&] {
            for (int codigo : codigos) {
                TConsulta p(d.Conexao, QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'P' where CODIGO = :COD"));
                p.Param(QStringLiteral("COD")) = codigo;
                p.Executar();
            }
        });
    } catch (const std::exception& e) {
        // Errors caught here come before the first call to the bank, so no write-off has been
        // requested in this run.
        LogErro(modulo, QStringLiteral("A baixa do boleto falhou"), doc + QStringLiteral(": ") + MensagemDaExcecao(e));
        oMsg = QString::fromUtf8("Não foi possível baixar a cobrança no banco: ") + MensagemDaExcecao(e);
        return false;
    }
    boleto::TClienteApiBanco cliente(ConexaoDoBanco(d, c));
    QList<boleto::TRespostaApi> respostas;
    bool algumaResposta = false;
    // slips was filled in the order of codigos, so answer i belongs to codigos[i] when the results
    // are saved.
    for (const boleto::TTituloApi& s : slips) {
        respostas << cliente.Baixar(s);
        algumaResposta = algumaResposta || respostas.last().Http > 0;
    }
    // The titles keep status P, and the next call selects them again.
    if (!algumaResposta) {
        oMsg = QString::fromUtf8("O banco não respondeu ao pedido de baixa da cobrança.");
        return false;
    }
    QStringList falhas;
    int baixados = 0;
    d.GravarAtomico(QStringLiteral("resposta da baixa online"), [&] {
        // The list and the counter restart with the block, so a second run would not count a title
        // twice.
        falhas.clear();
        baixados = 0;
        for (int i = 0; i < respostas.size() && i < codigos.size(); ++i) {
            const boleto::TRespostaApi& r = respostas[i];
            QString texto = (r.CodigoRetorno + QLatin1Char(' ') + r.MensagemRetorno).trimmed();
            if (r.Http == 0) texto = (QStringLiteral("O banco nao respondeu a este titulo. ") + texto).trimmed();
            // An unconfirmed title is reported and keeps its P, still open to a retry. The others
            // in the batch are saved all the same: with three titles and one refusal, two become
            // B, oBaixados is 2 and the result is false.
            if (!r.Confirmado()) {
                if (r.Http != 0) texto = regras_boleto::TextoDaResposta(r);
                falhas << QString::fromUtf8("título %1: ").arg(codigos[i]) + texto;
                continue;
            }
            TConsulta b(d.Conexao, QStringLiteral("update CRECEBER set REGISTRO_STATUS = 'B', REGISTRO_DATA = CURRENT_TIMESTAMP, "
                                                  "REGISTRO_HISTORICO = :HIST where CODIGO = :COD"));
            b.Param(QStringLiteral("HIST")) = (QStringLiteral("Baixa confirmada. ") + texto).trimmed().left(200);
            b.Param(QStringLiteral("COD")) = codigos[i];
            b.Executar();
            ++baixados;
        }
    });
    // Passed to the caller after the commit, so the count covers saved write-offs only.
    oBaixados = baixados;
    if (!falhas.isEmpty()) {
        oMsg = QString::fromUtf8("O banco não confirmou a baixa da cobrança:\r\n") + falhas.join(QStringLiteral("\r\n"));
        return false;
    }
    LogInfo(modulo, QString::fromUtf8("Cobrança baixada no banco"), doc + QStringLiteral(": %1 título(s)").arg(codigos.size()));
    return true;
}

// The count is dropped: true means that no registered boleto remains to be written off for this
// title, including when it had none.
bool BaixarBoletoOnlineDoTitulo(TDados& d, int titulo, const QString& modulo, const QString& doc, QString& oMsg) {
    int n = 0;
    return BaixarBoletosOnlinePor(d, QStringLiteral("CODIGO"), titulo, n, oMsg, doc, modulo);
}

bool BaixarBoletosOnlineDaNFe(TDados& d, int nfe, const QString& doc, QString& oMsg, int& oBaixados) {
    return BaixarBoletosOnlinePor(d, QStringLiteral("FK_NFE"), nfe, oBaixados, oMsg, doc, QStringLiteral("NFe"));
}

bool BaixarBoletosOnlineDaOS(TDados& d, int os, QString& oMsg, int& oBaixados) {
    return BaixarBoletosOnlinePor(d, QStringLiteral("FK_OS"), os, oBaixados, oMsg, QStringLiteral("O.S. %1").arg(os),
                                  QStringLiteral("OS"));
}

// Lists the documents of titles already placed in a remessa and not written off, by due date,
// joined as in "101/1, 101/2". The COALESCE matters: without it a null status would make the
// comparison with B unknown, and titles without online registration would drop out of the list.
QString TitulosEmRemessaPor(TDados& d, const QString& coluna, int valor) {
    TConsulta q(d.Conexao, LeituraPorColuna(coluna, {
        QStringLiteral("select DOC from CRECEBER where CODIGO = :N and REMESSA = 'S' and "
                       "coalesce(UPPER(TRIM(REGISTRO_STATUS)), '') <> 'B' order by DTVENCIMENTO, CODIGO"),
        QStringLiteral("select DOC from CRECEBER where FK_VENDA = :N and REMESSA = 'S' and "
                       "coalesce(UPPER(TRIM(REGISTRO_STATUS)), '') <> 'B' order by DTVENCIMENTO, CODIGO"),
        QStringLiteral("select DOC from CRECEBER where FK_NFE = :N and REMESSA = 'S' and "
                       "coalesce(UPPER(TRIM(REGISTRO_STATUS)), '') <> 'B' order by DTVENCIMENTO, CODIGO"),
        QStringLiteral("select DOC from CRECEBER where FK_OS = :N and REMESSA = 'S' and "
                       "coalesce(UPPER(TRIM(REGISTRO_STATUS)), '') <> 'B' order by DTVENCIMENTO, CODIGO")}));
    q.Param(QStringLiteral("N")) = valor;
    q.Abrir();
    QStringList docs;
    for (; !q.Eof(); q.Proximo()) docs << q.Campo(0).ComoTexto().trimmed();
    return docs.join(QStringLiteral(", "));
}

QString TituloEmRemessa(TDados& d, int titulo) { return TitulosEmRemessaPor(d, QStringLiteral("CODIGO"), titulo); }
QString ParcelasDaNFeEmRemessa(TDados& d, int nfe) { return TitulosEmRemessaPor(d, QStringLiteral("FK_NFE"), nfe); }
