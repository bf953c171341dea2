// A library opened at its first use: a missing library, a missing function
// and a missing piece beside the program each come back as the operator's
// text (nothing filled is used); a present one fills every slot.
#include "platform/base/BibliotecaSobDemanda.h"
#include "platform/base/PastaDoPrograma.h"

#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>

namespace {
using TTamanho = size_t (*)(const char*);

TEST(BibliotecaSobDemanda, FaltaDaBibliotecaOuDaFuncaoViraTextoDoOperador) {
    const QString pasta = QFileInfo(PastaDoPrograma::Executavel()).absolutePath();
    struct TCaso {
        const char* biblioteca;  // a soname, or a file beside the program when it starts with "modulo:"
        const char* funcao;
        QString esperado;
    };
    const TCaso casos[] = {
        {"libnaoha-nenhuma.so.9", "strlen",
         QString::fromUtf8("A biblioteca libnaoha-nenhuma.so.9, usada para contar letras, não está instalada neste "
                           "computador. Instale o pacote libnaoha9.")},
        {"libc.so.6", "funcao_que_nao_existe_em_lugar_nenhum",
         QString::fromUtf8("A biblioteca libc.so.6, usada para contar letras, é de uma versão sem a função "
                           "funcao_que_nao_existe_em_lugar_nenhum. Atualize o pacote libnaoha9.")},
        {"modulo:libquintavera_nenhum.so", "strlen",
         QString::fromUtf8("O arquivo %1/libquintavera_nenhum.so, usado para contar letras, está faltando ou danificado "
                           "na pasta do programa. Reinstale o programa.")
             .arg(pasta)},
        {"libc.so.6", "strlen", QString()},
    };
    for (const TCaso& c : casos) {
        TTamanho tamanho = nullptr;
        const QString nome = QString::fromLatin1(c.biblioteca);
        const QString erro =
            nome.startsWith("modulo:")
                ? AbrirModuloDoPrograma(nome.mid(7), QStringLiteral("contar letras"), {FuncaoDaBiblioteca(c.funcao, tamanho)})
                : AbrirBibliotecaDoSistema(c.biblioteca, QStringLiteral("contar letras"), QStringLiteral("libnaoha9"),
                                           {FuncaoDaBiblioteca(c.funcao, tamanho)});
        EXPECT_EQ(erro, c.esperado) << c.biblioteca;
        if (c.esperado.isEmpty()) {
            ASSERT_NE(tamanho, nullptr);
            EXPECT_EQ(tamanho("quinta"), 6u);
        }
    }
}

// The table as the features keep it: the reason stays with the table, and
// only an opened one hands its functions out.
TEST(BibliotecaSobDemanda, TabelaSoEntregaAsFuncoesQuandoAbriu) {
    struct TTabela {
        TTamanho tamanho;
    };
    TTabelaDaBiblioteca<TTabela> aberta, falhou;
    falhou.erro = QStringLiteral("sem a biblioteca");
    QString motivo = QStringLiteral("antes");
    EXPECT_EQ(aberta.Funcoes(&motivo), &aberta.funcoes);
    EXPECT_EQ(motivo, "antes");
    EXPECT_EQ(falhou.Funcoes(&motivo), nullptr);
    EXPECT_EQ(motivo, "sem a biblioteca");
    EXPECT_EQ(falhou.Funcoes(nullptr), nullptr);
}
}  // namespace
