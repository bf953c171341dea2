#pragma once
// The registers the editors open on the way: a new product or a new person,
// each by its keys and its footer button. The sales editors take F6/F8 and
// F7/F9 ("F8 · Produtos", "F9 · Pessoas"); the service-order editor F4 and
// F5. A register opened here is modal; its button is disabled while it is
// shown, and the editor is told when it closes, to read its lists again.
#include <QList>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;
class TBotaoBS;
class TDados;

struct TTeclasDosCadastros {
    QList<int> produto, pessoa;
    QString rotuloProdutos, rotuloPessoas;
};
// F6/F8 products, F7/F9 people.
TTeclasDosCadastros TeclasDosCadastrosDeVendas();
// F4 products, F5 people.
TTeclasDosCadastros TeclasDosCadastrosDaOS();

class TCadastrosDoEditor {
public:
    // `area` names the editor in the log. With `soComPermissao` each button
    // (and its keys) exists only for the users the menus let see that
    // register (TDados::vLiberaProduto, vLiberaPessoa).
    TCadastrosDoEditor(TDados& dados, QWidget* editor, const QString& area, bool soComPermissao,
                       TTeclasDosCadastros teclas = TeclasDosCadastrosDeVendas());
    // Adds the two buttons to the editor's footer.
    void CriarBotoes(QWidget* barra, const QString& dicaProdutos, const QString& dicaPessoas);
    // True when the key was one of the registers' (and consumed).
    bool Tecla(QKeyEvent* e);
    void NovoProduto();
    void NovaPessoa();
    // A line's product in its register, for the users allowed to change products.
    void AlterarProduto(int produto);
    bool PodeProduto() const;
    bool PodePessoa() const;

    TBotaoBS *btnProdutos = nullptr, *btnPessoas = nullptr;
    // Run after the register closed, also when it failed: what the editor
    // lists from products or people is read again.
    std::function<void()> AoFecharProduto, AoFecharPessoa;

private:
    TDados& d;
    QWidget* m_editor;
    QString m_area;
    bool m_soComPermissao;
    TTeclasDosCadastros m_teclas;
};
