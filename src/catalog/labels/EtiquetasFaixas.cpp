#include "catalog/labels/EtiquetasFaixas.h"

#include "catalog/labels/FolhaEtiquetas.h"
#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "platform/base/TextoAnsi.h"
#include "platform/db/Consulta.h"
#include "platform/os/Dispositivos.h"

#include <QFile>
#include <QRegularExpression>

QStringList TamanhosDeEtiqueta() {
    return {QStringLiteral("25x45"), QStringLiteral("25x40"), QStringLiteral("25x45 Lote"), QStringLiteral("25x40 Gondola")};
}

QStringList PortasDaZebra() {
    return {QStringLiteral("Lpt1:"), QStringLiteral("Lpt2:"), QStringLiteral("Lpt3:"), QStringLiteral("com1:"),
            QStringLiteral("com2:"), QStringLiteral("com3:"), QStringLiteral("com4:"), QStringLiteral("com5:")};
}

std::optional<TLayoutFaixas> LayoutDasFaixas(const QString& tamanho, int colunas) {
    const bool gondola = tamanho == QLatin1String("25x40 Gondola");
    if (colunas == 1) {
        if (gondola) return TLayoutFaixas{tamanho, 45, 30, 1, 3, 2, 1, 1, 0};
        return TLayoutFaixas{QString(), 103, 30, 1, 3, 2, 1, 1, 0};
    }
    if (colunas != 2 || gondola) return std::nullopt;
    if (tamanho == QLatin1String("25x40")) return TLayoutFaixas{tamanho, 90, 30, 1 + 2, 2, 1, 2, 2, 2};
    if (tamanho == QLatin1String("25x45") || tamanho == QLatin1String("25x45 Lote"))
        return TLayoutFaixas{tamanho, 103, 30, 1, 2, 1, 2, 2, 2};
    return std::nullopt;
}

CodigoDeBarras::TSimbologia SimbologiaDaEtiqueta(const QString& codBarra) {
    return codBarra.size() > 12 ? CodigoDeBarras::TSimbologia::EAN13 : CodigoDeBarras::TSimbologia::Code39;
}

namespace {
QString Preco(const Decimal& v) {
    // The mask "####0.00" with the Brazilian decimal comma.
    return v.Arredondado(2).ParaTexto().replace(QLatin1Char('.'), QLatin1Char(','));
}

// One label, its content by layout.
void DesenharEtiqueta(const TEtiquetaNaFolha& e, const TLayoutFaixas& lay, const TLinhaEtiqueta& l, const QString& fantasia) {
    const double w = e.Largura();
    const QString data = l.DtUltCom.isValid() ? l.DtUltCom.toString(QStringLiteral("dd/MM/yy")) : QString();
    auto barras = [&](double x, double y, double larg, double alt) {
        if (!l.CodBarra.isEmpty())
            CodigoDeBarras::DesenharSimbolo(e.p, e.Caixa(x, y, larg, alt), SimbologiaDaEtiqueta(l.CodBarra), l.CodBarra, true);
    };
    const QString preco = QStringLiteral("R$ ") + Preco(l.PrVenda);
    if (lay.Colunas == 1) {
        // Gondola and the plain one-column label: description, price, barcode, trade name.
        e.Texto(0, 0, w, 4, l.Descricao, 3, true);
        e.Texto(0, 4, w, 7, preco, 6, true);
        barras(0, 11, std::min(w, 45.0), 11);
        QString rodape = fantasia;
        if (lay.Tamanho.isEmpty()) rodape += QStringLiteral("  Ref: ") + l.Referencia + QStringLiteral("  ") + l.Unidade;
        e.Texto(0, 22, w, 3, rodape, 2.2);
        return;
    }
    barras(0, 0, w * 0.62, 11);
    e.Texto(w * 0.62, 0, w * 0.38, 6, preco, 3.4, true, Qt::AlignRight | Qt::AlignVCenter);
    e.Texto(w * 0.62, 6, w * 0.38, 4, l.Unidade, 2.4, false, Qt::AlignRight | Qt::AlignVCenter);
    e.Texto(0, 11.5, w, 3.5, l.Descricao, 2.6, true);
    if (lay.Tamanho == QLatin1String("25x45 Lote")) {
        e.Texto(0, 15, w, 3, QStringLiteral("Lote: ") + l.Tamanho, 2.2);
        e.Texto(0, 18, w, 3, fantasia, 2.2);
        e.Texto(0, 21, w, 3, QStringLiteral("Validade: ") + l.Validade, 2.2);
        return;
    }
    e.Texto(0, 15, w, 3, QStringLiteral("Ref: ") + l.Referencia + QStringLiteral("   ") + fantasia, 2.2);
    e.Texto(0, 18, w, 3, data + QStringLiteral("  Ant/Atu: ") + l.AntAtu, 2.2);
    if (lay.Tamanho == QLatin1String("25x45")) e.Texto(0, 21, w, 3, QStringLiteral("Cor: ") + l.Cor, 2.2);
}
}  // namespace

bool DesenharEtiquetasFaixas(const TLayoutFaixas& lay, const QList<TLinhaEtiqueta>& linhas, const QString& fantasia,
                             const QString& arquivoPdf, QString& erro) {
    if (!BarrasDisponiveis(TemCodigoDeBarras(linhas), erro)) return false;
    const TGeometriaEtiquetas g =
        FaixaDeEtiquetas(lay.LarguraMm, lay.AlturaMm, QMarginsF(lay.MargemEsq, lay.MargemTopo, lay.MargemDir, lay.MargemBase),
                         lay.Colunas, lay.EspacoMm);
    return DesenharEtiquetasEmPdf(
        g, static_cast<int>(linhas.size()),
        [&](const TEtiquetaNaFolha& e, int i) { DesenharEtiqueta(e, lay, linhas[i], fantasia); }, arquivoPdf, erro);
}

std::optional<QDate> LerDataDoLote(const QString& texto) {
    QString t = texto.trimmed();
    static const QRegularExpression oito(QStringLiteral("^\\d{8}$"));
    if (oito.match(t).hasMatch()) t = t.mid(0, 2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4, 4);
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

void ValidarDataDoLote(const QString& texto, TEstadoCampo& estado) {
    if (texto.trimmed().isEmpty()) {
        estado = {QStringLiteral("Digite a data no formato dd/mm/aaaa."), TTipoDialogo::tdInfo, false};
        return;
    }
    const std::optional<QDate> d = LerDataDoLote(texto);
    if (!d) {
        estado = {QString::fromUtf8("Data inválida. Use dd/mm/aaaa."), TTipoDialogo::tdErro, false};
        return;
    }
    if (*d < Relogio::Agora().date()) {
        estado = {QString::fromUtf8("Esta data já passou: o lote está vencido."), TTipoDialogo::tdAviso, true};
        return;
    }
    estado = {QStringLiteral("Validade ") + d->toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('.'),
              TTipoDialogo::tdSucesso, true};
}

void CompletarCompraDosProdutos(TDados& d, QList<TLinhaEtiqueta>& linhas) {
    TConsulta q(d.Conexao, QStringLiteral("select DT_ULT_COMP, ANTATU from PRODUTO where CODIGO = :C"));
    for (TLinhaEtiqueta& l : linhas) {
        q.Fechar();
        q.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
        q.Abrir();
        if (q.Vazia()) continue;
        l.DtUltCom = q.Campo(0).ComoData();
        l.AntAtu = q.Campo(1).ComoTexto().trimmed();
    }
}

QString FantasiaDaEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select FANTASIA from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

namespace {
// The data of an A or B command between its double quotes. The printer reads
// a backslash as an escape and a line break as the end of the command: a
// quote or backslash of the data is escaped and a control character becomes
// a space, so a description can never end the command and start another.
QString Aspas(QString dado) {
    dado = SemCaracteresDeControle(dado);
    dado.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + dado + QLatin1Char('"');
}

void Etiqueta(QStringList& s, int x, const TLinhaEtiqueta& l, const QString& fantasia) {
    const QString X = QString::number(x);
    const QString data = l.DtUltCom.isValid() ? l.DtUltCom.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    s << QStringLiteral("A%1,00,0,1,1,2,N,").arg(X) + Aspas(fantasia.trimmed() + QStringLiteral("       No.") + l.Tamanho)
      << QStringLiteral("B%1,22,0,1,2,4,45,B,").arg(X) + Aspas(QString::number(l.Codigo))
      << QStringLiteral("A%1,98,0,1,1,1,N,").arg(X) + Aspas(l.Descricao.trimmed())
      << QStringLiteral("A%1,116,0,1,1,1,N,").arg(X) + Aspas(QStringLiteral("Ref: ") + l.Referencia.trimmed())
      << QStringLiteral("A%1,134,0,1,1,1,N,").arg(X) + Aspas(QStringLiteral("Cor: ") + l.Cor.trimmed())
      << QStringLiteral("A%1,152,0,1,1,1,N,").arg(X) +
             Aspas(QStringLiteral("DT: ") + data + QStringLiteral(" - ") + l.AntAtu.trimmed())
      << QStringLiteral("A%1,152,0,2,1,2,N,").arg(X) + Aspas(QStringLiteral("R$ ") + Preco(l.PrVenda));
}
}  // namespace

QByteArray ComandosEPL2(const QList<TLinhaEtiqueta>& linhas, const QString& fantasia) {
    QStringList s;
    for (int i = 0; i < linhas.size(); i += 2) {
        s << QStringLiteral("N") << QStringLiteral("160,8") << QStringLiteral("R0,0");
        Etiqueta(s, 125, linhas[i], fantasia);
        if (i + 1 < linhas.size()) Etiqueta(s, 442, linhas[i + 1], fantasia);
        s << QStringLiteral("P1");
    }
    if (s.isEmpty()) return {};
    return ParaWindows1252(s.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool EnviarComandosEPL2(const QString& porta, const QByteArray& comandos, QString& erro) {
    QString nome = porta.trimmed();
    if (nome.endsWith(QLatin1Char(':'))) nome.chop(1);
    if (nome.isEmpty()) {
        erro = QStringLiteral("Escolha a porta da impressora de etiquetas.");
        return false;
    }
    const QString caminho = CaminhoDaPorta(nome);
    QFile f(caminho);
    const bool dispositivo = caminho.startsWith(QLatin1String("/dev/"));
    // A device is only opened, never created; a plain file is written anew.
    const bool aberto = dispositivo ? AbrirPortaParaEscrever(f) : f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (!aberto) {
        erro = QString::fromUtf8("Não foi possível abrir a porta %1 (%2): %3").arg(porta, caminho, f.errorString());
        return false;
    }
    if (f.write(comandos) != comandos.size() || !f.flush()) {
        erro = QString::fromUtf8("Falha ao escrever na porta %1 (%2): %3").arg(porta, caminho, f.errorString());
        return false;
    }
    return true;
}
