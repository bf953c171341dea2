// The order editor's object panel, laid out by the nature of the order's
// type (none, equipment, vehicle, real estate) with the type's own section
// captions; a vehicle's mileage, year and plate stored and shown back; bad
// object input refused with nothing written; the attendant chosen from the
// attendants' list, and kept when that person leaves the list.
#include "core/dialogs/Dialogo.h"
#include "services/OSDeTeste.h"
#include "services/os/EdicaoOS.h"
#include "services/telas/FrmCadOS.h"
#include "ui/kit/Campos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {
class TelaObjetoOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            return TRespostaDialogo{0, {}};
        });
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaComOS::TearDown();
    }
    void Tipo(int codigo, const char* natureza, const char* objeto = nullptr, const char* problema = nullptr,
              const char* laudo = nullptr) {
        auto texto = [](const char* t) { return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("null"); };
        Sql(QStringLiteral("insert into OS_TIPO (CODIGO, DESCRICAO, ATIVO, NATUREZA_OBJETO, ROTULO_OBJETO, ROTULO_PROBLEMA, "
                           "ROTULO_LAUDO) values (%1, 'TIPO %1', 'S', %2, %3, %4, %5)")
                .arg(codigo)
                .arg(texto(natureza), texto(objeto), texto(problema), texto(laudo)));
    }
    // The object boxes on screen, by their names.
    static QString Visiveis(TfrmCadOS& f) {
        QStringList r;
        for (QLineEdit* e : {f.edtDescricao, f.edtMarca, f.edtModelo, f.edtKm, f.edtSerie, f.edtAno, f.edtPlaca})
            if (e->isVisibleTo(&f)) r << e->objectName().mid(3);
        return r.join(',');
    }
    static void Digitar(QWidget* w, const QString& texto) {
        w->setFocus();
        QTest::keyClicks(w, texto);
    }
    QStringList dialogos;
};

TEST_F(TelaObjetoOS, ObjetoDispostoPelaNaturezaDoTipoComSeusRotulos) {
    Tipo(902, "N");
    Tipo(903, "V", " veiculo do cliente ", "Queixa", "Parecer da oficina");
    Tipo(904, "I");
    Tipo(905, nullptr);  // no nature: equipment
    struct Caso {
        int tipo;
        const char *tipoNaTela, *visiveis, *objeto, *problema, *laudo;
        bool tituloDoObjeto;
    } casos[] = {
        {1, "Tipo: GERAL", "Descricao,Marca,Modelo,Serie", "OBJETO DO SERVIÇO", "PROBLEMA / DEFEITO", "LAUDO TÉCNICO", true},
        {902, "Tipo: TIPO 902", "", "OBJETO DO SERVIÇO", "PROBLEMA / DEFEITO", "LAUDO TÉCNICO", false},
        {903, "Tipo: TIPO 903", "Descricao,Marca,Modelo,Km,Serie,Ano,Placa", "VEICULO DO CLIENTE", "QUEIXA", "PARECER DA OFICINA", true},
        {904, "Tipo: TIPO 904", "Descricao", "OBJETO DO SERVIÇO", "PROBLEMA / DEFEITO", "LAUDO TÉCNICO", true},
        {905, "Tipo: TIPO 905", "Descricao,Marca,Modelo,Serie", "OBJETO DO SERVIÇO", "PROBLEMA / DEFEITO", "LAUDO TÉCNICO", true},
    };
    for (const Caso& c : casos) {
        OS(c.tipo, "A", c.tipo);
        TfrmCadOS f(*dados, c.tipo, TModoCadOS::Alteracao);
        f.show();
        EXPECT_LE(f.width(), 1366);
        EXPECT_LE(f.height(), 768);
        EXPECT_EQ(f.lblTipo->text(), c.tipoNaTela) << c.tipo;
        EXPECT_EQ(Visiveis(f), c.visiveis) << c.tipo;
        EXPECT_EQ(f.lblTituloObjeto->isVisibleTo(&f), c.tituloDoObjeto) << c.tipo;
        EXPECT_EQ(f.lblTituloObjeto->text(), QString::fromUtf8(c.objeto)) << c.tipo;
        EXPECT_EQ(f.lblTituloProblema->text(), QString::fromUtf8(c.problema)) << c.tipo;
        EXPECT_EQ(f.lblTituloLaudo->text(), QString::fromUtf8(c.laudo)) << c.tipo;
        EXPECT_TRUE(f.memProblema->isVisibleTo(&f) && f.memLaudo->isVisibleTo(&f)) << c.tipo;
    }
}

TEST_F(TelaObjetoOS, TipoSumidoMostraGeralEGuardaADisposicao) {
    Tipo(903, "V", "Carro");
    OS(100, "A", 903);
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    ASSERT_EQ(f.NaturezaObjeto(), "V");
    // The type is deleted and the order moved to it on another computer.
    Sql(QStringLiteral("update OS_MASTER set FK_OS_TIPO = 99 where CODIGO = 100"));
    f.RecarregarOS();
    EXPECT_EQ(f.lblTipo->text(), "Tipo: GERAL");
    EXPECT_EQ(Visiveis(f), "Descricao,Marca,Modelo,Km,Serie,Ano,Placa");
    EXPECT_EQ(f.lblTituloObjeto->text(), "CARRO");
}

TEST_F(TelaObjetoOS, VeiculoGravaKmAnoPlacaProblemaELaudo) {
    Tipo(903, "V");
    OS(100, "A", 903);
    {
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        Digitar(f.edtMarca, QStringLiteral("FIAT"));
        Digitar(f.edtModelo, QStringLiteral("UNO"));
        Digitar(f.edtKm, QStringLiteral("45.200,5"));
        Digitar(f.edtAno, QStringLiteral("2019"));
        Digitar(f.edtPlaca, QStringLiteral("abc-1d23"));
        Digitar(f.memProblema, QStringLiteral("NAO LIGA"));
        Digitar(f.memLaudo, QStringLiteral("BATERIA"));
        ASSERT_TRUE(f.GravarCabecalho()) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(Texto(QStringLiteral("select MARCA || ';' || MODELO || ';' || KM || ';' || ANO || ';' || PLACA || ';' || PROBLEMA "
                                   "|| ';' || LAUDO from OS_MASTER where CODIGO = 100")),
              "FIAT;UNO;45200.50;2019;ABC1D23;NAO LIGA;BATERIA");
    TfrmCadOS f(*dados, 100, TModoCadOS::Visualizacao);
    EXPECT_EQ(f.edtKm->text(), "45200,50");
    EXPECT_EQ(f.edtAno->text(), "2019");
    EXPECT_EQ(f.edtPlaca->text(), "ABC1D23");
    EXPECT_EQ(f.memLaudo->toPlainText(), "BATERIA");
    EXPECT_FALSE(f.edtKm->isEnabled());
    EXPECT_FALSE(f.memLaudo->isEnabled());
}

TEST_F(TelaObjetoOS, ObjetoDigitadoErradoRecusadoSemGravar) {
    const QString anoInvalido = QString::fromUtf8("Ano inválido: digite os quatro números do ano (ex.: 2019).");
    const QString kmInvalido = QString::fromUtf8("KM inválido: digite só os números da quilometragem (ex.: 45200), até 9.999.999.");
    const QString placaInvalida = QString::fromUtf8("Placa inválida: até 7 letras e números, sem acento (ex.: ABC1D23).");
    struct Caso {
        const char *ano, *km, *placa;
        const QString& erro;
    } casos[] = {
        {"-199", "", "", anoInvalido},   {"abcd", "", "", anoInvalido},     {"١٩٩٠", "", "", anoInvalido},
        {"1899", "", "", anoInvalido},   {"2101", "", "", anoInvalido},     {"99", "", "", anoInvalido},
        {"20190", "", "", anoInvalido},  {"", "-5", "", kmInvalido},        {"", "abc", "", kmInvalido},
        {"", "10000000", "", kmInvalido}, {"", "１２", "", kmInvalido},       {"", "1e5", "", kmInvalido},
        {"", "", "ABC12345", placaInvalida}, {"", "", "ÁBC1234", placaInvalida}, {"", "", "AB#1234", placaInvalida},
    };
    for (const Caso& c : casos) {
        TCabecalhoOS cab;
        QString erro;
        EXPECT_FALSE(LerObjetoDigitadoOS(QString::fromUtf8(c.ano), QString::fromUtf8(c.km), QString::fromUtf8(c.placa), cab, erro))
            << c.ano << c.km << c.placa;
        EXPECT_EQ(erro, c.erro) << c.ano << c.km << c.placa;
    }
    // Past the rules of the boxes, the write refuses what its columns cannot hold.
    OS(100, "A");
    const TCabecalhoOS lido = LerCabecalhoOS(*dados, 100);
    struct Direto {
        std::function<void(TCabecalhoOS&)> mudar;
        const char* erro;
    } diretos[] = {
        {[](TCabecalhoOS& c) { c.Ano = -1; }, "Ano inválido."},
        {[](TCabecalhoOS& c) { c.Km = D("-1"); }, "KM inválido."},
        {[](TCabecalhoOS& c) { c.Placa = QString::fromUtf8("ÇÇÇ"); }, "Placa inválida."},
        {[](TCabecalhoOS& c) { c.Marca = QString(31, QLatin1Char('M')); }, "A marca passa de 30 caracteres."},
        {[](TCabecalhoOS& c) { c.Nome = QString(51, QLatin1Char('N')); }, "O nome do cliente passa de 50 caracteres."},
        {[](TCabecalhoOS& c) { c.Laudo = QString(32001, QLatin1Char('L')); }, "O laudo passa de 32000 caracteres."},
    };
    for (const Direto& d : diretos) {
        TCabecalhoOS c = lido;
        d.mudar(c);
        EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString::fromUtf8(d.erro));
    }
    // Through the screen: the warning, and nothing written.
    Tipo(903, "V");
    Sql(QStringLiteral("update OS_MASTER set FK_OS_TIPO = 903 where CODIGO = 100"));
    TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
    f.show();
    Digitar(f.edtMarca, QStringLiteral("FIAT"));
    Digitar(f.edtKm, QStringLiteral("-5"));
    EXPECT_FALSE(f.GravarCabecalho());
    EXPECT_EQ(dialogos, QStringList{QString::fromUtf8("Atenção / ") + kmInvalido});
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(MARCA, '-') || coalesce(KM, '-') from OS_MASTER where CODIGO = 100")), "--");
}

TEST_F(TelaObjetoOS, AtendenteDaListaGravadoEMantidoQuandoSaiDaLista) {
    Sql(SqlPessoa(70, QStringLiteral("BRUNO"), false));
    Sql(SqlPessoa(71, QStringLiteral("ANA"), false));
    Sql(SqlPessoa(72, QStringLiteral("CARLA"), false));
    Sql(QStringLiteral("update PESSOA set ATENDENTE = 'S' where CODIGO in (70, 71)"));
    OS(100, "A");
    {
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        EXPECT_EQ(f.cpAtendente->Itens(), (QStringList{QString(), QStringLiteral("ANA"), QStringLiteral("BRUNO")}));
        f.cpAtendente->SetItemIndex(2);
        ASSERT_TRUE(f.GravarCabecalho()) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(Texto(QStringLiteral("select FK_ATENDENDE from OS_MASTER where CODIGO = 100")), "70");
    // Bruno stops attending: his order still shows him, and another edit keeps him.
    Sql(QStringLiteral("update PESSOA set ATENDENTE = 'N' where CODIGO = 70"));
    {
        TfrmCadOS f(*dados, 100, TModoCadOS::Alteracao);
        f.show();
        EXPECT_EQ(f.cpAtendente->Texto(), "BRUNO");
        Digitar(f.edtDescricao, QStringLiteral("NOTEBOOK"));
        ASSERT_TRUE(f.GravarCabecalho()) << dialogos.join('\n').toStdString();
    }
    EXPECT_EQ(Texto(QStringLiteral("select FK_ATENDENDE || ';' || DESCRICAO from OS_MASTER where CODIGO = 100")), "70;NOTEBOOK");
    // A person who is not an attendant is refused.
    TCabecalhoOS c = LerCabecalhoOS(*dados, 100);
    c.Atendente = 72;
    EXPECT_EQ(GravarCabecalhoOS(*dados, c), QString::fromUtf8("Atendente não encontrado."));
    EXPECT_EQ(Texto(QStringLiteral("select FK_ATENDENDE from OS_MASTER where CODIGO = 100")), "70");
}
}  // namespace
