/*
 * Turns a list of release notes into HTML and shows it read-only in a dialog with a header and a
 * footer button. Both constructors follow one path: Montar builds the widgets, then Mostrar logs
 * the count and fills memNotas with the result of HtmlDasNotas. The one given a folder reads the
 * notes itself, while the one given a list also rewrites the titles and is what MostrarNovidades
 * runs modally.
 */
#include "schema/telas/FrmCorrecoes.h"

#include "core/log/Log.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QTextEdit>
#include <QVBoxLayout>

QString HtmlDasNotas(const QList<TNotaVersao>& notas) {
    if (notas.isEmpty())
        return QStringLiteral("<p style=\"color:#6C757D\">Nenhuma novidade registrada ainda. Elas aparecem aqui a partir da "
                              "próxima atualização do sistema.</p>");
    QStringList blocos;
    for (const TNotaVersao& n : notas) {
        QString b = QStringLiteral("<p><b style=\"font-size:15px;color:#212529\">Versão %1</b>").arg(n.Versao.toHtmlEscaped());
        if (!n.Data.isEmpty()) b += QStringLiteral("&nbsp;&nbsp;&nbsp;<span style=\"color:#6C757D\">%1</span>").arg(DataParaExibir(n.Data).toHtmlEscaped());
        // Escaping comes before line breaks become br tags; the other way round the tags would be
        // escaped too and appear as text.
        QString texto = n.Notas.toHtmlEscaped();
        // The two-character line end is replaced before the lone line feed, so a Windows break
        // gives one br and leaves no carriage return behind.
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // The note is joined with + rather than passed through arg, so nothing here treats a %1
        // typed in a note as a placeholder.
        b += QStringLiteral("<br>") + texto + QStringLiteral("</p>");
        blocos << b;
    }
    return blocos.join(QStringLiteral("<br>"));
}

TfrmCorrecoes::TfrmCorrecoes(const QString& pastaDoPrograma, QWidget* dono) : QDialog(dono) {
    Montar();
    Mostrar(LerHistoricoVersoes(pastaDoPrograma), false);
}

TfrmCorrecoes::TfrmCorrecoes(const QList<TNotaVersao>& novidades, QWidget* dono) : QDialog(dono) {
    // Montar has to run first: it creates m_cabecalho, used just below, and memNotas, which
    // Mostrar fills.
    Montar();
    // For an empty list value(0) returns a default entry instead of reading out of range, and the
    // title then ends without a version.
    setWindowTitle(QStringLiteral("Novidades da versão ") + novidades.value(0).Versao);
    m_cabecalho->SetTitulo(QStringLiteral("Novidades desta atualização"));
    m_cabecalho->SetSubtitulo(QStringLiteral("Para ler de novo depois: Ajuda > Histórico de atualizações."));
    Mostrar(novidades, true);
}

void TfrmCorrecoes::Montar() {
    setObjectName(QStringLiteral("frmCorrecoes"));
    setWindowTitle(QStringLiteral("Histórico de atualizações"));
    setFont(FonteDoTexto(12));
    resize(580, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_cabecalho = CriarCabecalho(this, QStringLiteral("Histórico de atualizações"), QStringLiteral("O que mudou em cada versão do sistema."));
    layout->addWidget(m_cabecalho);
    auto* corpo = new QWidget(this);
    auto* lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(18, 14, 18, 14);
    memNotas = new QTextEdit(corpo);
    memNotas->setObjectName(QStringLiteral("memNotas"));
    memNotas->setReadOnly(true);
    memNotas->setStyleSheet(QStringLiteral("QTextEdit { background: white; border: 1px solid #DEE5E6; border-radius: 6px; padding: 8px; }"));
    lc->addWidget(memNotas);
    layout->addWidget(corpo, 1);
    auto* rodape = new TPainelBS(this);
    rodape->SetCorFundo(clBranco);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha esta janela"), [this] { reject(); }, fnSair);
    layout->addWidget(rodape);
}

void TfrmCorrecoes::Mostrar(const QList<TNotaVersao>& notas, bool novidades) {
    LogInfo(QStringLiteral("Principal"), QStringLiteral("historico de versoes"),
            QStringLiteral("%1 versao(oes) na tela%2").arg(notas.size()).arg(novidades ? QStringLiteral(" (depois de atualizar)") : QString()));
    memNotas->setHtml(HtmlDasNotas(notas));
}

void TfrmCorrecoes::MostrarNovidades(const QList<TNotaVersao>& lista, QWidget* dono) {
    if (lista.isEmpty()) return;
    TfrmCorrecoes janela(lista, dono);
    janela.exec();
}
