/*
 * Reads the return files waiting in the configured folder, settles the titles they name and keeps
 * their contents in the database. LerArquivosDeRetorno checks the settings, then takes the files
 * by name; one with titles is stored by GravarArquivo in a transaction of its own and moved to BKP
 * after that transaction has ended. The digest of the bytes tells a file already stored, looked up
 * once before asking the user and again under the lock. ArquivarRetorno closes a stored file
 * without processing its registration answers, and ListarRetornos feeds the list.
 */
#include "boletos/retorno/RetornoBoleto.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/retorno/BaixaRetornoBoleto.h"
#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/crypto/Resumo.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "platform/fiscal/boleto/Cnab.h"
#include "registers/Travas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kFinanceiro = QStringLiteral("Financeiro");

// The column name is pasted into the SQL, since a name cannot be a parameter; the callers pass
// literals. With no row the result is an invalid QVariant, whose toInt() is 0, and the callers'
// tests for less than 1 then report it as not configured.
QVariant DaEmpresa(TDados& d, const char* coluna) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT %1 FROM EMPRESA WHERE CODIGO = :E").arg(QLatin1String(coluna)));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    return q.Vazia() ? QVariant() : q.Campo(0).Valor();
}

// The search is by digest alone, with no company in the condition, so a file stored by another
// company in this database counts as stored too.
bool Md5Guardado(TDados& d, const QString& md5) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 1 FROM CBR_RETORNO WHERE ARQUIVO_MD5 = :M"));
    q.Param(QStringLiteral("M")) = md5;
    q.Abrir();
    return !q.Vazia();
}

// A 400-column return is read at the places of the bank that wrote it; for a
// bank whose 400 layout is not known here those places would be Bradesco's,
// and a misread payment could settle the wrong title. The whole file is
// refused before anything is stored.
void RecusarRetorno400SemLayout(const QString& nome, const boleto::TArquivoRetorno& lido) {
    if (lido.Layout != boleto::TLayoutCnab::Cnab400 || boleto::Remessa400DoBanco(lido.Banco)) return;
    const boleto::TBancoConhecido* b = boleto::BancoPorNumero(lido.Banco);
    const QString banco = QStringLiteral("%1").arg(lido.Banco, 3, 10, QLatin1Char('0')) + (b ? QStringLiteral(" - ") + b->Nome : QString());
    throw Excecao(QString::fromUtf8("O arquivo de retorno %1 é CNAB 400 do banco %2, cujo layout de 400 posições não é lido por este "
                                    "sistema: nenhum título foi baixado e o arquivo ficou na pasta.\r\nPeça ao banco o retorno no "
                                    "layout CNAB 240.")
                      .arg(nome, banco));
}

// Links to a receivable or a receipt use 0 for none; a null goes into the column instead, so joins
// on it find nothing.
QVariant NuloSeZero(int v) { return v > 0 ? QVariant(v) : QVariant(); }

// " 00123 " gives 123; a number with letters, an empty one or one beyond 64 bits gives null, while
// the text itself is still kept in NOSSO_NUMERO.
QVariant NumeroDoTitulo(const QString& nossoNumero) {
    bool ok = false;
    const qlonglong v = nossoNumero.trimmed().toLongLong(&ok);
    return ok ? QVariant(v) : QVariant();
}

// Writes one occurrence as the bank sent it, together with what Processar decided about it. It
// opens no transaction of its own: the row must stand or fall with the settlement whose receipt it
// holds.
void InserirOcorrencia(TDados& d, int idRetorno, int seq, const boleto::TOcorrenciaRetorno& o, const TResultadoRetorno& r) {
    TConsulta q(d.Conexao, QStringLiteral(
        "INSERT INTO CBR_RETORNO_TITULOS (ID_EMPRESA, ID_CBR_RETORNO, ID_CBR_RETORNO_TITULOS, TITULO, TITULO_LOCALIZADO, "
        "TITULO_JALIQUIDADO, TITULO_SEMREGISTRO, TITULO_LIQUIDADO_LIMITEP, TITULO_RECUSADO, SEU_NUMERO, NOSSO_NUMERO, "
        "VALOR_DOCUMENTO, VALOR_PAGO, VALOR_RECEBIDO, VALOR_DESCONTO, VALOR_JUROS, VALOR_DESPESA, DATA_OCORRENCIA, ID_BANCO, "
        "ID_AGENCIA, ORIGEM, FORMA_PAGAMENTO, TIPO_OCORRENCIA, TIPO_OCORRENCIA_NOME, TIPO_OCORRENCIA_DESC, MOT_REJ_COMANDO, "
        "MOT_REJ_COMANDO_DESC, HISTORICO, ID_CRECEBER, NUMERO_DOCUMENTO, ID_CRRECEBIMENTO) VALUES (:E, :R, :S, :TIT, :LOC, :JA, "
        ":SEM, :LIM, :REC, :SEU, :NN, :VD, :VP, :VR, :VDE, :VJ, :VDP, :DATA, :BANCO, :AG, :ORIG, :FORMA, :TIPO, :TNOME, "
        ":TDESC, :MOT, :MOTD, :HIST, :CR, :DOC, :RECIBO)"));
    const bool semRegistro = o.Tipo == QLatin1String("toRetornoLiquidadoAposBaixaOuNaoRegistro");
    const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Param(QStringLiteral("R")) = idRetorno;
    q.Param(QStringLiteral("S")) = seq;
    q.Param(QStringLiteral("TIT")) = NumeroDoTitulo(o.NossoNumero);
    q.Param(QStringLiteral("LOC")) = sn(r.Localizado);
    q.Param(QStringLiteral("JA")) = sn(r.JaLiquidado);
    q.Param(QStringLiteral("SEM")) = sn(semRegistro);
    q.Param(QStringLiteral("LIM")) = sn(semRegistro);
    // This flag covers one kind of refusal; ProcessarRegistroRetorno later sets it to 'S' for an
    // occurrence that turns the title's status into 'E'.
    q.Param(QStringLiteral("REC")) = sn(o.Tipo == QLatin1String("toRetornoRegistroRecusado"));
    q.Param(QStringLiteral("SEU")) = o.SeuNumero.left(50);
    q.Param(QStringLiteral("NN")) = o.NossoNumero.left(50);
    q.Param(QStringLiteral("VD")) = QVariant::fromValue(o.ValorDocumento);
    q.Param(QStringLiteral("VP")) = QVariant::fromValue(o.ValorPago);
    q.Param(QStringLiteral("VR")) = QVariant::fromValue(o.ValorRecebido);
    q.Param(QStringLiteral("VDE")) = QVariant::fromValue(o.ValorDesconto);
    q.Param(QStringLiteral("VJ")) = QVariant::fromValue(o.ValorMoraJuros);
    q.Param(QStringLiteral("VDP")) = QVariant::fromValue(o.ValorDespesaCobranca);
    q.Param(QStringLiteral("DATA")) = o.DataOcorrencia.isValid() ? QVariant(o.DataOcorrencia) : QVariant();
    q.Param(QStringLiteral("BANCO")) = o.BancoLiquidacao.left(3);
    q.Param(QStringLiteral("AG")) = o.AgenciaLiquidacao.left(11);
    q.Param(QStringLiteral("ORIG")) = o.Origem.left(300);
    q.Param(QStringLiteral("FORMA")) = o.FormaPagamento.left(300);
    q.Param(QStringLiteral("TIPO")) = o.Ordinal();
    q.Param(QStringLiteral("TNOME")) = o.Tipo.left(80);
    q.Param(QStringLiteral("TDESC")) = o.Descricao.left(300);
    q.Param(QStringLiteral("MOT")) = o.Motivos.join(QStringLiteral("\r\n")).left(300);
    // The banks' reason texts are not in the file: the codes stand alone.
    q.Param(QStringLiteral("MOTD")) = QString();
    q.Param(QStringLiteral("HIST")) = r.Historico.left(300);
    q.Param(QStringLiteral("CR")) = NuloSeZero(r.Identificado);
    q.Param(QStringLiteral("DOC")) = o.NumeroDocumento.trimmed().left(30);
    q.Param(QStringLiteral("RECIBO")) = NuloSeZero(r.Recibo);
    q.Executar();
}

// One file: stored, its occurrences settled, in one transaction. False when
// another computer stored the same file first (it moves the file itself).
bool GravarArquivo(TDados& d, const QString& pasta, const QString& nome, const QByteArray& bytes, const QString& md5,
                   const boleto::TArquivoRetorno& lido, const TConfigBaixaRetorno& cfg, bool jaConfirmado, TResumoRetorno& soma) {
    // The totals of this file are gathered apart and reach soma after the transaction has ended,
    // so a file that fails or is skipped adds nothing.
    TResumoRetorno deste;
    bool gravou = false;
    GravarComTrava(d, QStringLiteral("retorno ") + nome, [&] {
        deste = TResumoRetorno();
        // One reader of return files at a time per company: a second computer
        // waits here and then finds the file already stored by its digest.
        TConsulta trava(d.Conexao, QStringLiteral("SELECT ID_EMPRESA FROM CBR_CONFIG WHERE ID_EMPRESA = :E WITH LOCK"));
        trava.Param(QStringLiteral("E")) = d.idEmpresa;
        trava.Abrir();
        // The check made before asking the user ran without the lock, so it is repeated here. When
        // the user agreed to read the file again it is skipped, or the stored digest would turn
        // the file away.
        if (!jaConfirmado && Md5Guardado(d, md5)) {
            gravou = false;
            return;
        }
        const int id = static_cast<int>(d.ProximoCodigoGerador(QStringLiteral("CBR_RETORNO"), QStringLiteral("ID_CBR_RETORNO"),
                                                               QStringLiteral("GEN_CBR_RETORNO_ID")));
        if (id < 1) throw Excecao(QString::fromUtf8("Erro na geração do identificador dos Retornos!"));
        TConsulta q(d.Conexao, QStringLiteral(
            "INSERT INTO CBR_RETORNO (ID_EMPRESA, ID_CBR_RETORNO, DTHORA_CADASTRO, ARQUIVO, ARQUIVO_NOME, ARQUIVO_DATA, "
            "ARQUIVO_NUMERO, ARQUIVO_LOCAL, ARQUIVO_MD5, ARQUIVO_QUANT_TITULOS, SITUACAO) VALUES (:E, :ID, :AGORA, :ARQ, :NOME, "
            ":DATA, :NUM, :LOCAL, :MD5, :QT, 0)"));
        q.Param(QStringLiteral("E")) = d.idEmpresa;
        q.Param(QStringLiteral("ID")) = id;
        q.Param(QStringLiteral("AGORA")) = Relogio::Agora();
        // Latin-1 maps each byte to one character, so accented bytes are not lost as they could be
        // in a UTF-8 reading.
        q.Param(QStringLiteral("ARQ")) = QString::fromLatin1(bytes);
        q.Param(QStringLiteral("NOME")) = nome.left(250);
        q.Param(QStringLiteral("DATA")) = lido.DataArquivo.isValid() ? QVariant(lido.DataArquivo.startOfDay()) : QVariant();
        q.Param(QStringLiteral("NUM")) = lido.NumeroArquivo;
        // Stored with the closing slash: the printout joins it directly to the file name, and
        // ArquivarRetorno uses it as the folder.
        q.Param(QStringLiteral("LOCAL")) = (pasta + QLatin1Char('/')).left(300);
        q.Param(QStringLiteral("MD5")) = md5;
        q.Param(QStringLiteral("QT")) = lido.Titulos.size();
        q.Executar();
        int seq = 0;
        for (const boleto::TOcorrenciaRetorno& o : lido.Titulos) {
            // Settlement comes before the occurrence's row because that row records its result:
            // receivable, receipt and history. Processar raises without an open transaction, so
            // this must stay inside the block.
            const TResultadoRetorno r = baixa_retorno::Processar(d, o, cfg, id, Relogio::Agora().date());
            if (r.Desfecho == TDesfechoRetorno::drBaixar) {
                ++deste.Baixados;
                // EmParte is part of Baixados, not added to it: 10 occurrences with 7 settled, 2
                // of them 'P', and 1 left for manual settlement give 7, 2 and 1; the other 2 show
                // up in Titulos alone.
                if (r.Situacao == QLatin1String("P")) ++deste.EmParte;
            } else if (DesfechoParaBaixaManual(r.Desfecho)) {
                ++deste.Manuais;
            }
            InserirOcorrencia(d, id, ++seq, o, r);
        }
        deste.Titulos = lido.Titulos.size();
        gravou = true;
    });
    if (!gravou) return false;
    LogInfo(kFinanceiro, QStringLiteral("retorno de boleto: arquivo gravado"),
            QStringLiteral("%1: %2 titulo(s), %3 baixado(s), %4 para baixa manual")
                .arg(nome).arg(deste.Titulos).arg(deste.Baixados).arg(deste.Manuais));
    soma.Arquivos += 1;
    soma.Titulos += deste.Titulos;
    soma.Baixados += deste.Baixados;
    soma.EmParte += deste.EmParte;
    soma.Manuais += deste.Manuais;
    return true;
}
}  // namespace

// With 10 titles, 7 settled and 2 of those in part, the text opens "10 título(s) no retorno, 7
// baixado(s), 2 em parte."; when no file was stored it is empty.
QString TResumoRetorno::Texto() const {
    if (Arquivos == 0) return {};
    QString t = Baixados > 0 ? QString::fromUtf8("%1 título(s) no retorno, %2 baixado(s)").arg(Titulos).arg(Baixados) +
                                   (EmParte > 0 ? QStringLiteral(", %1 em parte").arg(EmParte) : QString()) + QLatin1Char('.')
                             : QString::fromUtf8("%1 título(s) no retorno, nenhum baixado.").arg(Titulos);
    if (Manuais > 0)
        t += QStringLiteral("\r\n\r\n") +
             QString::fromUtf8("%1 título(s) ficaram para baixar à mão: o motivo está na coluna Hist. Proc. da aba Itens do Arquivo.")
                 .arg(Manuais);
    return t;
}

// Moves a file into the BKP subfolder, which is made on demand. An absent source ends the call
// without error, so repeating it for a file already moved leaves the copy in BKP as it is.
void MoverParaBkp(const QString& pasta, const QString& nome) {
    const QString bkp = QDir(pasta).filePath(QStringLiteral("BKP"));
    if (!QDir(bkp).exists() && !QDir().mkpath(bkp))
        throw Excecao(QString::fromUtf8("Não foi possível criar a pasta %1.").arg(bkp));
    const QString origem = QDir(pasta).filePath(nome);
    if (!QFile::exists(origem)) return;  // moved meanwhile by another computer
    const QString destino = QDir(bkp).filePath(nome);
    if (QFile::exists(destino)) {
        // QFile::rename does not overwrite, so a copy of the same name steps aside first: at 45 ms
        // past the second, A.RET becomes A.RET.045. A leftover under that very name is removed
        // before, or this rename would fail too.
        const QString antigo = destino + QStringLiteral(".%1").arg(Relogio::Agora().time().msec(), 3, 10, QLatin1Char('0'));
        QFile::remove(antigo);
        if (!QFile::rename(destino, antigo))
            throw Excecao(QString::fromUtf8("Não foi possível renomear a cópia antiga %1.").arg(destino));
    }
    if (!QFile::rename(origem, destino))
        throw Excecao(QString::fromUtf8("Não foi possível mover o arquivo %1 para %2.").arg(origem, bkp));
}

TResumoRetorno LerArquivosDeRetorno(TDados& d, const std::function<bool()>& confirmarDeNovo) {
    const int plano = DaEmpresa(d, "ID_PLANO_BOLETO").toInt();
    if (plano < 1 || !BuscaPlanoConta(d.Conexao, plano))
        throw Excecao(QString::fromUtf8("Plano de Contas de Recebimento de Boletos não configurado!"));
    const int conta = DaEmpresa(d, "ID_CAIXA_GERAL").toInt();
    if (conta < 1) throw Excecao(QStringLiteral("Configure a conta caixa no cadastro de empresa!"));
    TConfigCobranca config;
    LerConfigCobranca(d, config);
    const QString pasta = QDir::cleanPath(config.DirRecebe.trimmed());
    // The empty setting is tested by itself because QDir takes an empty path as the working
    // directory, which exists.
    if (config.DirRecebe.trimmed().isEmpty() || !QDir(pasta).exists())
        throw Excecao(QString::fromUtf8("Aviso!!! Diretório \"%1\" configurado para retorno não existe, processo interronpido.")
                          .arg(config.DirRecebe.trimmed()));
    const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.RET"), QStringLiteral("*.ret"), QStringLiteral("*.Ret")},
                                                    QDir::Files, QDir::Name);
    QStringList arquivos;
    for (const QString& n : nomes)
        if (n.endsWith(QStringLiteral(".ret"), Qt::CaseInsensitive) && !arquivos.contains(n)) arquivos << n;
    if (arquivos.isEmpty()) throw Excecao(QString::fromUtf8("Não foi encontrado nenhum arquivo para processamento!"));
    // Each file needs a transaction that commits by itself, because moving it to BKP relies on its
    // data being stored for good.
    if (d.Transacao.Nivel() > 0)
        throw Excecao(QString::fromUtf8("Há uma operação pendente no banco. Conclua-a antes de processar o retorno."));
    const TConfigBaixaRetorno cfg{d.idEmpresa, d.idUsuario, conta, plano, FormaDePagamentoDoBoleto(d)};
    TResumoRetorno resumo;
    for (const QString& nome : arquivos) {
        const QString caminho = QDir(pasta).filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) continue;  // taken by another computer meanwhile
        const QByteArray bytes = f.readAll();
        f.close();
        const QString md5 = QString::fromLatin1(Md5(bytes).toHex());
        bool confirmado = false;
        if (Md5Guardado(d, md5)) {
            // Without a callback the answer counts as no. A no ends the loop rather than skipping
            // this file: files before it stay stored, those after it wait in the folder, and the
            // summary covers what was done.
            if (!confirmarDeNovo || !confirmarDeNovo()) break;
            confirmado = true;
        }
        LogPasso(kFinanceiro, QStringLiteral("retorno de boleto: lendo o arquivo"), caminho);
        const boleto::TArquivoRetorno lido = boleto::LerRetorno(bytes);
        // Parsing and refusal stand outside the try block, so the layout message reaches the
        // caller as it is, without the heading added below.
        RecusarRetorno400SemLayout(nome, lido);
        // A file with no titles is neither stored nor moved, so the next reading meets it again.
        if (lido.Titulos.isEmpty()) continue;
        try {
            if (!GravarArquivo(d, pasta, nome, bytes, md5, lido, cfg, confirmado, resumo)) continue;
        } catch (const std::exception& e) {
            LogErro(kFinanceiro, QStringLiteral("retorno de boleto: arquivo nao processado"), nome + QStringLiteral(": ") + MensagemDaExcecao(e));
            // One failing file stops the run; the ones stored before it are already committed and
            // stay so.
            throw Excecao(QStringLiteral("Erro ao processar os arquivos de retorno:\r\n") + MensagemDaExcecao(e));
        }
        try {
            // The move has its own catch because the settlements are already committed here, and
            // the message must say so instead of announcing a failed processing.
            MoverParaBkp(pasta, nome);
        } catch (const std::exception& e) {
            // Stored and settled, but left in the folder: the next reading asks again.
            LogErro(kFinanceiro, QStringLiteral("retorno de boleto: arquivo nao movido para BKP"), MensagemDaExcecao(e));
            throw Excecao(QString::fromUtf8("O arquivo %1 foi processado, mas não foi movido para a pasta BKP:\r\n").arg(nome) +
                          MensagemDaExcecao(e));
        }
    }
    return resumo;
}

void ArquivarRetorno(TDados& d, int id) {
    QString local, nome;
    try {
        d.GravarAtomico(QStringLiteral("retorno arquivado"), [&] {
            // The row is locked and SITUACAO read again, so a file processed or archived from
            // another station meanwhile is refused, as is an id that does not exist.
            TConsulta q(d.Conexao, QStringLiteral("SELECT ARQUIVO_LOCAL, ARQUIVO_NOME, SITUACAO FROM CBR_RETORNO "
                                                  "WHERE ID_EMPRESA = :E AND ID_CBR_RETORNO = :ID WITH LOCK"));
            q.Param(QStringLiteral("E")) = d.idEmpresa;
            q.Param(QStringLiteral("ID")) = id;
            q.Abrir();
            if (q.Vazia() || q.Campo(2).ComoInteiro() != 0)
                throw Excecao(QString::fromUtf8("Este arquivo de retorno já foi processado ou arquivado."));
            local = q.Campo(0).ComoTexto().trimmed();
            nome = q.Campo(1).ComoTexto().trimmed();
            // SITUACAO 2 stands for archived: ProcessarRegistroRetorno accepts 0 alone, so the
            // registration answers of this file can no longer be recorded through it.
            TConsulta u(d.Conexao, QStringLiteral("UPDATE CBR_RETORNO SET SITUACAO = 2, DTHORA_ARQUIVAMENTO = CURRENT_TIMESTAMP "
                                                  "WHERE ID_EMPRESA = :E AND ID_CBR_RETORNO = :ID"));
            u.Param(QStringLiteral("E")) = d.idEmpresa;
            u.Param(QStringLiteral("ID")) = id;
            u.Executar();
        });
        // The move waits for the transaction's end, so a refusal above leaves the file where it
        // is. When LerArquivosDeRetorno has already moved the file, no source is found and the
        // call returns quietly.
        MoverParaBkp(local, nome);
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("Erro no arquivamento do arquivo: \r\n\r\n") + MensagemDaExcecao(e));
    }
}

// Newest file first, by id. SITUACAO is passed on as stored: 0 waiting, 1 processed, 2 archived.
QList<TRetornoGuardado> ListarRetornos(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT ID_CBR_RETORNO, SITUACAO, ARQUIVO_QUANT_TITULOS, ARQUIVO_NOME, ARQUIVO_MD5, "
                                          "DTHORA_CADASTRO FROM CBR_RETORNO WHERE ID_EMPRESA = :E ORDER BY ID_CBR_RETORNO DESC"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    QList<TRetornoGuardado> r;
    for (; !q.Eof(); q.Proximo())
        r << TRetornoGuardado{q.Campo(0).ComoInteiro(), q.Campo(1).ComoInteiro(), q.Campo(2).ComoInteiro(),
                              q.Campo(3).ComoTexto().trimmed(), q.Campo(4).ComoTexto().trimmed(), q.Campo(5).ComoDataHora()};
    return r;
}
