// The checklist answers and the attached files of an order: each answer and
// each attachment is its own write, apart from the order's header.
#include "services/os/ExecucaoOS.h"

#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace BancoOS;

namespace ExecucaoOS {
namespace {
bool EmTransacao(TDados& d, QString& oMsg, const std::function<void()>& escrever) {
    d.Transacao.Iniciar();
    try {
        escrever();
        d.Transacao.Commit();
        return true;
    } catch (const std::exception& e) {
        DesfazerNivel(d.Transacao);
        oMsg = MensagemDaExcecao(e);
        return false;
    }
}

bool Absoluto(const QString& caminho) {
    return caminho.startsWith(QLatin1Char('/')) || caminho.startsWith(QStringLiteral("\\\\")) ||
           (caminho.size() > 2 && caminho[1] == QLatin1Char(':'));
}

// A name not yet taken in the folder: "nota.pdf", then "nota (2).pdf"...
QString NomeLivre(const QDir& pasta, const QString& nome) {
    const QFileInfo i(nome);
    QString livre = nome;
    for (int n = 2; pasta.exists(livre); ++n)
        livre = i.completeBaseName() + QStringLiteral(" (%1)").arg(n) +
                (i.suffix().isEmpty() ? QString() : QStringLiteral(".") + i.suffix());
    return livre;
}
}  // namespace

QList<TRespostaChecklistOS> Checklist(TDados& d, int aOS) {
    QList<TRespostaChecklistOS> r;
    TConsulta q = Ler(d,
                      QStringLiteral("select R.CODIGO, I.DESCRICAO, R.RESPOSTA, R.OBSERVACAO from OS_CHECKLIST_RESP R left join "
                                     "OS_CHECKLIST_TEMPLATE_ITEM I on I.CODIGO = R.FK_TEMPLATE_ITEM where R.FK_OS = :ID order by "
                                     "I.ORDEM, R.CODIGO"),
                      {{"ID", aOS}});
    for (; !q.Eof(); q.Proximo())
        r << TRespostaChecklistOS{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed(),
                                  q.Campo(3).ComoTexto().trimmed()};
    return r;
}

QString CarregarChecklist(TDados& d, int aOS) {
    int n = 0;
    QString msg;
    if (!EmTransacao(d, msg, [&] { n = TOSController::CarregarChecklistNaOS(d, aOS); }))
        return QString::fromUtf8("Falha ao carregar o checklist: ") + msg;
    if (n <= 0)
        return QStringLiteral("Nenhum item novo. Cadastre o checklist do Tipo de OS em Configuracoes > Tipos de OS (aba Checklist).");
    return QString::number(n) + QStringLiteral(" item(ns) de checklist carregado(s)!");
}

bool GravarRespostaChecklist(TDados& d, int aCodigo, const QString& aResposta, const QString& aObservacao, QString& oMsg) {
    oMsg.clear();
    const QString resposta = aResposta.trimmed().toUpper();
    if (!resposta.isEmpty() && resposta != QLatin1String("SIM") && resposta != QLatin1String("NAO") &&
        resposta != QLatin1String("N/A")) {
        oMsg = QStringLiteral("Resposta invalida! Use SIM, NAO ou N/A.");
        return false;
    }
    if (aObservacao.trimmed().size() > 200) {
        oMsg = QString::fromUtf8("A observação do checklist tem no máximo 200 caracteres.");
        return false;
    }
    return EmTransacao(d, oMsg, [&] {
        Executar(d,
                 QStringLiteral("update OS_CHECKLIST_RESP set RESPOSTA = :R, OBSERVACAO = :O, DATA_HORA = current_timestamp, "
                                "FK_USUARIO = :U where CODIGO = :C"),
                 {{"R", TextoOuNulo(resposta)}, {"O", TextoOuNulo(aObservacao.trimmed())}, {"U", d.idUsuario}, {"C", aCodigo}});
    });
}

QList<TAnexoOS> Anexos(TDados& d, int aOS) {
    QList<TAnexoOS> r;
    TConsulta q = Ler(d,
                      QStringLiteral("select A.CODIGO, A.DESCRICAO, A.ARQUIVO, A.DATA_HORA, U.LOGIN as USUARIO from OS_ANEXO A left "
                                     "join USUARIOS U on U.CODIGO = A.FK_USUARIO where A.FK_OS = :ID order by A.CODIGO desc"),
                      {{"ID", aOS}});
    for (; !q.Eof(); q.Proximo()) {
        TAnexoOS a;
        a.codigo = q.Campo(0).ComoInteiro();
        a.descricao = q.Campo(1).ComoTexto().trimmed();
        a.arquivo = q.Campo(2).ComoTexto().trimmed();
        if (!q.Campo(3).EhNulo()) a.dataHora = q.Campo(3).ComoDataHora();
        a.usuario = q.Campo(4).ComoTexto().trimmed();
        r << a;
    }
    return r;
}

QList<TEventoOS> EventosDaOS(TDados& d, int aOS) {
    QList<TEventoOS> r;
    TConsulta q = Ler(d,
                      QStringLiteral("select E.DATA_HORA, E.TIPO, E.DESCRICAO, E.STATUS_DE, E.STATUS_PARA, U.LOGIN as USUARIO from OS_EVENTO E "
                                     "left join USUARIOS U on U.CODIGO = E.FK_USUARIO where E.FK_OS = :ID order by E.CODIGO desc"),
                      {{"ID", aOS}});
    for (; !q.Eof(); q.Proximo()) {
        TEventoOS e;
        if (!q.Campo(0).EhNulo()) e.dataHora = q.Campo(0).ComoDataHora();
        e.tipo = q.Campo(1).ComoTexto().trimmed();
        e.descricao = q.Campo(2).ComoTexto().trimmed();
        e.statusDe = q.Campo(3).ComoTexto().trimmed();
        e.statusPara = q.Campo(4).ComoTexto().trimmed();
        e.usuario = q.Campo(5).ComoTexto().trimmed();
        r << e;
    }
    return r;
}

QString PastaBaseAnexos(TDados& d) {
    QString base = TextoDe(Valor(d, QStringLiteral("SELECT PATH_ANEXO_OS FROM VENDAS_PARAMETROS WHERE EMPRESA = :EMP"),
                                 {{"EMP", d.idEmpresa}}));
    if (base.isEmpty()) base = QDir(PastaDoPrograma::Caminho()).filePath(QStringLiteral("AnexosOS"));
    while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))) base.chop(1);
    return base;
}

QString CaminhoDoAnexo(TDados& d, const QString& aArquivo) {
    if (Absoluto(aArquivo)) return aArquivo;
    QString relativo = aArquivo;
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return PastaBaseAnexos(d) + QLatin1Char('/') + relativo;
}

bool AnexarArquivo(TDados& d, int aOS, const QString& aOrigem, QString& oMsg) {
    oMsg.clear();
    const QFileInfo origem(aOrigem);
    if (!origem.isFile()) {
        oMsg = QString::fromUtf8("Arquivo não encontrado: ") + aOrigem;
        return false;
    }
    const QString subpasta = QStringLiteral("OS_") + QString::number(aOS);
    const QString caminhoPasta = PastaBaseAnexos(d) + QLatin1Char('/') + subpasta;
    QDir pasta(caminhoPasta);
    if (!pasta.exists() && !QDir().mkpath(caminhoPasta)) {
        oMsg = QStringLiteral("Nao foi possivel criar a pasta de anexos: ") + caminhoPasta;
        return false;
    }
    const QString nome = NomeLivre(pasta, origem.fileName());
    const QString destino = pasta.filePath(nome);
    if (!QFile::copy(aOrigem, destino)) {
        oMsg = QStringLiteral("Falha ao copiar o arquivo para: ") + destino;
        return false;
    }
    const bool ok = EmTransacao(d, oMsg, [&] {
        Executar(d,
                 QStringLiteral("INSERT INTO OS_ANEXO (CODIGO, FK_OS, DESCRICAO, ARQUIVO, DATA_HORA, FK_USUARIO) VALUES (:C, :OS, "
                                ":D, :A, CURRENT_TIMESTAMP, :U)"),
                 {{"C", d.Numerador(QStringLiteral("OS_ANEXO"), QStringLiteral("CODIGO"), QStringLiteral("N"))},
                  {"OS", aOS},
                  {"D", nome.left(100)},
                  {"A", (subpasta + QLatin1Char('\\') + nome).left(260)},
                  {"U", d.idUsuario}});
    });
    if (!ok) QFile::remove(destino);
    return ok;
}

bool ExcluirAnexo(TDados& d, int aCodigo, QString& oMsg) {
    oMsg.clear();
    return EmTransacao(d, oMsg,
                       [&] { Executar(d, QStringLiteral("DELETE FROM OS_ANEXO WHERE CODIGO = :C"), {{"C", aCodigo}}); });
}
}  // namespace ExecucaoOS
