// The product register's look-ups: the barcode in the product catalogue, the
// photo, and the suggested NCM.
#include "catalog/telas/FrmCadProduto.h"

#include "catalog/ConsultaGTIN.h"
#include "catalog/telas/FrmCadProdutoApoio.h"
#include "catalog/telas/FrmCadastroSimples.h"
#include "catalog/telas/FrmICMS.h"
#include "catalog/telas/FrmPesquisaProduto.h"
#include "catalog/telas/FrmSeriesProduto.h"
#include "core/data/FotoPessoa.h"
#include "core/data/ServicosDesktop.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/rules/NCMResolverService.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Espera.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

using namespace ApoioCadProduto;

// ---------------------------------------------------------------- barcode look-up and photo

void TFrmCadProduto::ConsultarGTIN() {
    // One look-up at a time: the flag goes up below and comes down in ConcluirConsultaGTIN, so a
    // second click meanwhile ends here.
    if (m_consultaGTIN) return;
    const QString gtin = Texto(QStringLiteral("CODBARRA"))->text().trimmed();
    const TServicosGTIN servicos = ServicosGTINDaInstalacao();
    QString token;
    try {
        // A failure to read the token is logged and the method goes on with an empty one, leaving
        // RecusaDaConsultaGTIN to decide whether the look-up can still run.
        token = TokenGTINDaEmpresa(m_dados);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("token da consulta de GTIN"), MensagemDaExcecao(e));
    }
    // The refusal is tested before the flag, the snapshot and the waiting window, so returning
    // here leaves nothing to undo.
    const TRecusaGTIN recusa = RecusaDaConsultaGTIN(gtin, token, servicos);
    if (!recusa.Vazia()) {
        Avisar(recusa.Titulo, recusa.Mensagem);
        return;
    }
    m_consultaGTIN = true;
    m_antesDaConsulta.clear();
    // Snapshot of what each field shows now. ConcluirConsultaGTIN compares against it to tell what
    // the user changed during the look-up.
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it) m_antesDaConsulta.insert(it.key(), it.value()->text());
    // A list is recorded as index plus text, so index 2 showing "UN" gives "2UN". Text typed into
    // an editable list counts as a change even when the index stays the same. ConcluirConsultaGTIN
    // must build the string the same way, or every list would seem changed.
    for (auto it = m_listas.cbegin(); it != m_listas.cend(); ++it)
        m_antesDaConsulta.insert(it.key(), QString::number(it.value()->currentIndex()) + it.value()->currentText());
    MostrarAguarde(QStringLiteral("Consultando o produto"), QStringLiteral("Código de barras ") + gtin);
    // Shared by the thread and by the closing call it queues, so the job outlives this method and
    // whichever of the two ends first.
    auto trabalho = std::make_shared<TTrabalhoGTIN>();
    trabalho->Gtin = gtin;
    trabalho->Token = token;
    trabalho->Servicos = servicos;
    // The exchange touches no widget and no data set: what it brings comes
    // back to this thread, and only while the window still exists.
    QPointer<TFrmCadProduto> eu(this);
    // The worker only carries `eu` along. The pointer is tested and used inside the calls queued
    // to qApp, which run in the same thread that owns the window, so the window can't vanish
    // between test and use.
    QThread* linha = QThread::create([trabalho, eu] {
        ExecutarConsultaGTIN(*trabalho, [eu](const QString& titulo, const QString& detalhe) {
            // Queued on qApp, not on the window, because the window may already be gone. The flag
            // test drops progress text once the look-up has ended.
            QMetaObject::invokeMethod(qApp, [eu, titulo, detalhe] {
                if (eu && eu->m_consultaGTIN) AtualizarAguarde(titulo, detalhe);
            }, Qt::QueuedConnection);
        });
        // Posted after ExecutarConsultaGTIN returns, so the worker has finished writing the job
        // before this side reads it.
        QMetaObject::invokeMethod(qApp, [eu, trabalho] {
            if (eu) eu->ConcluirConsultaGTIN(*trabalho);
        }, Qt::QueuedConnection);
    });
    // The thread has no parent and deletes itself when finished, so closing the window neither
    // waits for it nor destroys it while it runs.
    connect(linha, &QThread::finished, linha, &QObject::deleteLater);
    linha->start();
}

void TFrmCadProduto::ConcluirConsultaGTIN(const TTrabalhoGTIN& t) {
    // Lowered before anything can return, so a failed or unusable answer still allows another
    // look-up.
    m_consultaGTIN = false;
    FecharAguarde();
    if (!t.Sucesso) {
        Avisar(QString::fromUtf8("Consulta não concluída"), t.Erro);
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(t.Resposta);
    if (!doc.isObject()) return;
    MostrarAguarde(QStringLiteral("Lendo os dados recebidos"), QStringLiteral("Código de barras ") + t.Gtin);
    // Must come before the answer is applied: m_p has to hold the current contents of the fields,
    // since the columns are shown again from it further down.
    Recolher();
    // What the user typed while the answer was on its way stays as typed.
    QStringList manter;
    // A field that was empty at the start and now shows "Café" goes into `manter`; so does one the
    // user has cleared. A field with the same text as in the snapshot stays open to the answer.
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it)
        if (m_antesDaConsulta.contains(it.key()) && m_antesDaConsulta.value(it.key()) != it.value()->text()) manter << it.key();
    for (auto it = m_listas.cbegin(); it != m_listas.cend(); ++it)
        if (m_antesDaConsulta.contains(it.key()) &&
            m_antesDaConsulta.value(it.key()) != QString::number(it.value()->currentIndex()) + it.value()->currentText())
            manter << it.key();
    TResultadoGTIN r;
    try {
        r = AplicarRespostaGTIN(m_dados, m_p, doc.object(), manter);
    } catch (const std::exception& e) {
        FecharAguarde();
        LogErro(kProdutos, QStringLiteral("dados da consulta de GTIN"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Os dados recebidos não puderam ser usados no cadastro."),
                    {MensagemDaExcecao(e)});
        return;
    }
    // The picture travels apart from the JSON. When none came, the product keeps the photo it has.
    if (!t.Foto.isEmpty()) m_p.Definir(QStringLiteral("FOTO"), t.Foto);
    // The brand and group lists are loaded again around the column's value, and m_mostrado takes
    // the same value, so the record of what is on display keeps in step with the boxes.
    if (r.MarcaOuGrupo) {
        m_mostrando = true;
        for (const QString& coluna : {QStringLiteral("FK_MARCA"), QStringLiteral("GRUPO")}) {
            RecarregarLista(coluna, m_p.Campos.value(coluna));
            m_mostrado.insert(coluna, m_p.Texto(coluna).trimmed());
        }
        m_mostrando = false;
    }
    MostrarColunasMudadas();
    MostrarFoto();
    MostrarDescricaoNCM();
    // Starting a QTimer that is already running restarts its countdown, so changes close together
    // push the fiscal check back instead of piling up.
    m_timerFiscal->start();
    FecharAguarde();
    if (!r.Detalhes.isEmpty())
        Informar(QStringLiteral("Dados encontrados"),
                 QString::fromUtf8("A consulta trouxe estes dados do produto. Os campos preenchíveis já foram atualizados; "
                                   "confira os itens abaixo."),
                 r.Detalhes);
}

// Draws from the FOTO column of m_p, so callers change the column first and call this afterwards.
void TFrmCadProduto::MostrarFoto() {
    if (!lblFoto) return;
    const QByteArray bytes = m_p.Campos.value(QStringLiteral("FOTO")).toByteArray();
    QPixmap foto;
    // Bytes that don't decode as a picture get the same empty panel as no photo at all; the column
    // itself is left as it was.
    if (!bytes.isEmpty() && foto.loadFromData(bytes)) {
        lblFoto->setStyleSheet(QStringLiteral("background: white; border: 1px solid #DEE2E6; border-radius: 8px;"));
        // Fits the picture inside the label without distortion: 800x400 in a 200x200 label becomes
        // 200x100.
        lblFoto->setPixmap(foto.scaled(lblFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        lblFoto->setToolTip(QString());
        return;
    }
    lblFoto->setPixmap(QPixmap());
    lblFoto->setStyleSheet(QStringLiteral("color: #6C757D; background: #F8F9FA; border: 2px dotted #ADB5BD; border-radius: 8px;"));
    lblFoto->setText(QString::fromUtf8("<b>Sem foto</b><br><small>Clique aqui para escolher uma imagem do computador, ou use "
                                       "Buscar foto para procurar pelo código de barras.</small>"));
}

void TFrmCadProduto::EscolherFoto() {
    // The callback, when set, takes the place of the system dialog. An empty path means no choice
    // from either, and the photo stays.
    const QString arquivo = EscolherArquivoDaFoto
                                ? EscolherArquivoDaFoto()
                                : QFileDialog::getOpenFileName(this, QStringLiteral("Foto do produto"), QString(), FiltroDeFotos());
    if (arquivo.isEmpty()) return;
    const TFotoEscolhida foto = FotoDoArquivo(arquivo);
    if (!foto.Recusa.isEmpty()) {
        LogAviso(kProdutos, QStringLiteral("foto do produto recusada"), arquivo + QStringLiteral(" | ") + foto.Recusa);
        Avisar(QStringLiteral("Foto do produto"), foto.Recusa + QString::fromUtf8("\r\nA foto do produto não foi alterada."));
        return;
    }
    m_p.Definir(QStringLiteral("FOTO"), foto.Jpeg);
    MostrarFoto();
}

void TFrmCadProduto::LimparFoto() {
    // A null value reads back as an empty byte array, which MostrarFoto turns into the "Sem foto"
    // panel.
    m_p.Definir(QStringLiteral("FOTO"), QVariant());
    MostrarFoto();
}

void TFrmCadProduto::BuscarFoto() {
    QLineEdit* descricao = Texto(QStringLiteral("DESCRICAO"));
    if (descricao->text().trimmed().isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Digite a descrição do produto primeiro!\r\nCampo: Descrição"));
        descricao->setFocus();
        descricao->selectAll();
        return;
    }
    const QString endereco = EnderecoDaBuscaDeFoto(ServicosGTINDaInstalacao(), descricao->text());
    if (endereco.isEmpty()) {
        Avisar(QStringLiteral("Buscar foto"),
               QString::fromUtf8("A busca de fotos na internet não está ligada neste computador: falta o endereço no arquivo "
                                 "Servicos.ini da pasta do sistema (seção [Consultas], chave BUSCA_IMAGEM)."));
        return;
    }
    try {
        AbrirNoNavegador(endereco);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("buscar foto"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("O navegador não pôde ser aberto."), {MensagemDaExcecao(e)});
    }
}

void TFrmCadProduto::FotoNaReferencia() {
    // Collected first so that a reference just typed is the one used. The photo also comes from
    // m_p, so one chosen in this window counts too.
    Recolher();
    const QByteArray foto = m_p.Campos.value(QStringLiteral("FOTO")).toByteArray();
    const QString referencia = m_p.Texto(QStringLiteral("REFERENCIA")).trimmed();
    if (foto.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Este produto não tem foto para copiar."));
        return;
    }
    if (referencia.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Este produto não tem referência."));
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Salvar esta imagem para todos produtos da Referência ?")))
        return;
    try {
        GravarFotoNaReferencia(m_dados, referencia, m_p.Codigo(), foto);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("foto na referencia"), MensagemDaExcecao(e));
        MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("A foto não foi copiada para os produtos da referência."),
                    {MensagemDaExcecao(e)});
    }
}

// ---------------------------------------------------------------- NCM suggestion

void TFrmCadProduto::ObterNCMProduto(const QString& descricao, bool perguntar, bool quieto) {
    // Leaves before the history is cleared, so a blank description keeps the text of the previous
    // search.
    if (descricao.trimmed().isEmpty()) return;
    if (!quieto) MostrarAguarde(QStringLiteral("Buscando NCM automaticamente"));
    txtHistorico->clear();
    TNCMResultado r;
    try {
        // Runs in this thread, unlike the barcode look-up: the window waits until the resolver
        // answers.
        r = NCMResolver().ResolverDetalhado(descricao);
    } catch (const std::exception& e) {
        // Each way out has to close the waiting window, but only when this call opened it.
        if (!quieto) FecharAguarde();
        txtHistorico->appendPlainText(QStringLiteral("Erro inesperado ao obter NCM: ") + MensagemDaExcecao(e));
        return;
    }
    if (!quieto) FecharAguarde();
    // Fraction to whole percent, rounded: 0.876 gives 88.
    auto perc = [](double confianca) { return int(std::lround(confianca * 100.0)); };
    // A failure is written to the history but doesn't end the method; the decision below still
    // chooses what happens next.
    if (!r.Sucesso) {
        txtHistorico->appendPlainText(QString::fromUtf8("Não foi possível obter o NCM: ") + r.Erro);
    } else {
        txtHistorico->appendPlainText(QString::fromUtf8("Sugestão: ") + r.Resumo());
        if (!r.DescricaoNCM.trimmed().isEmpty()) txtHistorico->appendPlainText(r.DescricaoNCM.left(200));
        for (const TNCMSugestao& s : r.Sugestoes)
            txtHistorico->appendPlainText(QStringLiteral("   %1   %2%").arg(s.NCM).arg(perc(s.Confianca)));
    }
    // Recolher comes first because MostrarColunasMudadas shows again the fields that differ from
    // their column: text typed but not yet collected would be replaced by the old value.
    auto gravarNCM = [this](const QString& ncm) {
        Recolher();
        m_p.Definir(QStringLiteral("NCM"), ncm);
        MostrarColunasMudadas();
        MostrarDescricaoNCM();
        m_timerFiscal->start();
    };
    const TNCMDecisao decisao = r.Decisao();
    // Acceptance is tested before `perguntar`, so a result good enough to accept fills the field
    // without a question even when the caller asked for one.
    if (decisao == TNCMDecisao::ndAceitar) {
        gravarNCM(r.NCM);
        txtHistorico->appendPlainText(QStringLiteral("NCM preenchido automaticamente."));
        return;
    }
    if (perguntar) {
        if (r.Sugestoes.isEmpty()) {
            txtHistorico->appendPlainText(QString::fromUtf8("A busca não trouxe nenhuma sugestão de NCM para esta descrição. Tente "
                                                            "descrever o produto com mais detalhe."));
            return;
        }
        QStringList botoes;
        // At most four suggestions, in list order, because the button's index is used below as the
        // index of the suggestion.
        for (int i = 0; i < r.Sugestoes.size() && i < 4; ++i)
            botoes << QStringLiteral("%1   (%2%)").arg(r.Sugestoes[i].NCM).arg(perc(r.Sugestoes[i].Confianca));
        // Counted before the "leave blank" button is added. With three suggestions, answers 0 to 2
        // are codes and 3 is blank.
        const int opcoes = botoes.size();
        botoes << QStringLiteral("Deixar em branco");
        QStringList detalhes;
        if (!r.DescricaoNCM.trimmed().isEmpty()) detalhes << r.NCM + QStringLiteral(" - ") + r.DescricaoNCM.left(180);
        // The warning needs a validity check that really ran; when it didn't, nothing is said
        // about the code.
        if (r.VigenciaConferida && !r.Vigente)
            detalhes << QString::fromUtf8("Atenção: %1 não consta da nomenclatura vigente.").arg(r.NCM);
        if (decisao == TNCMDecisao::ndDescartar)
            detalhes << QString::fromUtf8("A busca teve pouca certeza aqui. Confira o código antes de aceitar -- NCM errado "
                                          "não é recusado pela Sefaz, aparece depois na apuração.");
        const int escolha = Escolher(QStringLiteral("Confirme o NCM"),
                                     QString::fromUtf8("A busca automática não teve certeza deste produto. Escolha o NCM ou "
                                                       "deixe em branco para preencher depois."),
                                     botoes, detalhes, QString::fromUtf8("Confiança da primeira opção: %1%").arg(r.ConfiancaPerc()), 0);
        // The blank button and a negative answer both fall to the else, which leaves the NCM
        // untouched.
        if (escolha >= 0 && escolha < opcoes) {
            const TNCMSugestao& s = r.Sugestoes[escolha];
            gravarNCM(s.NCM);
            txtHistorico->appendPlainText(QStringLiteral("NCM escolhido pelo operador: %1   (%2%)").arg(s.NCM).arg(perc(s.Confianca)));
        } else {
            txtHistorico->appendPlainText(QStringLiteral("O operador preferiu deixar o NCM em branco."));
        }
        return;
    }
    if (decisao == TNCMDecisao::ndSugerir) {
        txtHistorico->appendPlainText(QString::fromUtf8("Sugestão com confiança média (%1%): o campo NCM não foi alterado. Use a "
                                                        "lupa ao lado do NCM para escolher.")
                                          .arg(r.ConfiancaPerc()));
        // Product code and description together, compared without case: "12|Café" and "12|CAFÉ"
        // are the same question. Just the last pair is kept, so asking about another description
        // in between makes the first one askable again.
        const QString par = QString::number(m_p.Codigo()) + QLatin1Char('|') + descricao.trimmed();
        if (par.compare(m_ultimoPerguntado, Qt::CaseInsensitive) != 0) {
            m_ncmPendente = descricao.trimmed();
            // Queued so that the choice opens from the event loop, not in the middle of the event
            // that called this method.
            QMetaObject::invokeMethod(this, &TFrmCadProduto::ConfirmarNCMSugerido, Qt::QueuedConnection);
        }
        return;
    }
    txtHistorico->appendPlainText(QString::fromUtf8("Confiança baixa (%1%): o campo NCM não foi alterado. Use a lupa ao lado do "
                                                    "NCM para ver as opções.")
                                      .arg(r.ConfiancaPerc()));
}

void TFrmCadProduto::ConfirmarNCMSugerido() {
    // Taken and cleared at once: if two calls were queued, the second finds it empty and stops.
    const QString descricao = m_ncmPendente;
    m_ncmPendente.clear();
    // With the window hidden or another one in front the question is dropped, not postponed. The
    // pair isn't recorded yet, so a later suggestion for the same description can still ask.
    if (descricao.isEmpty() || !isVisible() || !isActiveWindow()) return;
    const QString ncm = Texto(QStringLiteral("NCM"))->text().trimmed();
    // Eight zeros count as no NCM, here and in verifica_ncm.
    if (!ncm.isEmpty() && ncm != QLatin1String("00000000")) return;
    if (Texto(QStringLiteral("DESCRICAO"))->text().trimmed().compare(descricao, Qt::CaseInsensitive) != 0) return;
    // Recorded before the question, so an operator who leaves the NCM blank isn't asked again for
    // the same pair right away.
    m_ultimoPerguntado = QString::number(m_p.Codigo()) + QLatin1Char('|') + descricao;
    LogPasso(kProdutos, QStringLiteral("confirmacao do NCM sugerido pela descricao"), descricao);
    try {
        // Resolves the description again from the start. With `perguntar` true the method returns
        // before the branch that queues this one, so the two can't call each other in a loop.
        ObterNCMProduto(descricao, true, true);
    } catch (const std::exception& e) {
        LogErro(kProdutos, QStringLiteral("confirmacao do NCM sugerido pela descricao"),
                descricao + QStringLiteral(" | ") + ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e));
    }
}

void TFrmCadProduto::verifica_ncm() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on every way out, exceptions included. Override cursors
    // stack in Qt, so each one set needs exactly one restore.
    struct TCursorDeVolta {
        ~TCursorDeVolta() { QApplication::restoreOverrideCursor(); }
    } volta;
    // Brings what was just typed into m_p, from which both the NCM test and the description
    // searched are read.
    Recolher();
    const QString ncm = m_p.Texto(QStringLiteral("NCM")).trimmed();
    if (!ncm.isEmpty() && ncm != QLatin1String("00000000")) {
        txtHistorico->appendPlainText(QString::fromUtf8("O NCM já está preenchido (%1). Apague o NCM para buscar de novo.").arg(ncm));
    } else {
        ObterNCMProduto(m_p.Texto(QStringLiteral("DESCRICAO")), true, false);
    }
}
